#pragma once
// TargetPathFactory: where every output of a run goes. A path is composed from the target folder,
// the rebuilt subfolders (when the structure is rebuilt) and the item's name; the extension is
// swapped for the chosen format's; runs of "/" are collapsed; and a file's path that is taken (on
// disk, by a dangling link, or by a planned job) is numbered " 01", " 02", … — past " 99" it goes
// on with " 100" and never reuses a taken name. It only computes paths: nothing is created here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/object.h"

namespace brivane {

class TargetPathContext;
class QVFileDataObject;
class OfficeToIworkPathFactory;
class IworkToOfficePathFactory;
class IworkToPdfPathFactory;

class TargetPathFactory : public Object {
  BRIVANE_CLASS_NAME(TargetPathFactory)

 public:
  explicit TargetPathFactory(TargetPathContext& controller);
  ~TargetPathFactory() override;

  TargetPathContext& controller() const { return controller_; }

  // One path per tag of the export_formats setting, in its order; for a folder each is its
  // target folder. Empty when no format is chosen.
  std::vector<std::string> paths(const QVFileDataObject& item);
  // The item's target path for tag; with no tag (a file copied unchanged) the extension stays.
  // Throws for a tag that has no path rule.
  std::string path(const QVFileDataObject& item, std::optional<std::int64_t> tag);
  // The same, for an item known by its name and kind.
  std::vector<std::string> paths(std::string_view basename, bool is_directory);
  std::string path(std::string_view basename, bool is_directory, std::optional<std::int64_t> tag);
  // The name a file of that name takes for tag, without folder or number ("a.pages" -> "a.docx"
  // for Office). Throws for a tag that has no path rule.
  std::string target_name(std::string_view basename, std::int64_t tag);

  // "a/b//c" -> "a/b/c"; a single trailing "/" stays.
  static std::string collapse_slashes(std::string_view path);
  // The first free numbered form of a taken file path ("/out/f.pages" -> "/out/f 01.pages").
  // The search for a path starts after the number it gave that path last (the caller plans every
  // answer, and the numbers below were taken then and stay taken while planning), so a name met
  // k times costs about k probes, not k*k/2. Every candidate is still checked on disk and
  // against the planned jobs.
  std::string handle_existing_target(const std::string& path) const;
  // Starts the numbering afresh: a new plan knows nothing of the last one.
  void forget_numbers() { next_numbers_.clear(); }
  // Taken: something exists there (links followed), a symbolic link is there (dangling ones
  // too), or a planned job uses the path.
  bool is_target_file_exists(const std::string& path) const;

 private:
  std::string convert_to_targetpath(const std::string& path, std::int64_t tag);
  std::string target_root_dir() const;
  OfficeToIworkPathFactory& office_to_iwork_path_factory();
  IworkToOfficePathFactory& iwork_to_office_path_factory();
  IworkToPdfPathFactory& iwork_to_pdf_path_factory();

  TargetPathContext& controller_;
  std::unique_ptr<OfficeToIworkPathFactory> office_to_iwork_;
  std::unique_ptr<IworkToOfficePathFactory> iwork_to_office_;
  std::unique_ptr<IworkToPdfPathFactory> iwork_to_pdf_;
  mutable std::unordered_map<std::string, unsigned long> next_numbers_;  // taken path -> number
};

}  // namespace brivane
