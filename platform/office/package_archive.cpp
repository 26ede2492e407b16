#include "platform/office/package_archive.h"

#include <atomic>
#include <filesystem>

#include "platform/office/process_group.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

namespace {

std::uintmax_t folder_size(const std::string& folder) {
  std::uintmax_t total = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored)) total += it->file_size(ignored);
  }
  return total;
}

}  // namespace

PackageArchive::PackageArchive(const OfficeEnvironment& environment, const std::string& package,
                               const std::string& staging_folder) {
  static std::atomic<unsigned> counter{0};
  // The archive keeps the package's extension: nothing but the forced filter decides its kind.
  auto extension = std::filesystem::path(package).extension().string();
  path_ = staging_folder + "/package-" + std::to_string(++counter) + extension;
  const auto failure = [&](const std::string& reason) {
    std::error_code error;
    std::filesystem::remove(path_, error);
    return ScriptFailure(script_error_command_failed,
                         "Can't open \"" + package + "\": " + reason + ".");
  };
  // Run inside the package, so entries are named relative to it and no name of the package can
  // be taken for an option; symbolic links are stored as links, never followed out of it.
  const auto log = path_ + ".log";
  std::error_code ignored;
  try {
    ProcessGroup zip({"zip", "-q", "-r", "-X", "-y", path_, "."}, {.working_folder = package,
                                                                   .output_path = log,
                                                                   .search_path = true,
                                                                   .temp_folder = {},
                                                                   .variables = {}});
    if (!zip.wait(environment.settings().deadlines.document_ceiling,
                  [&] { environment.waiting(); })) {
      zip.kill();
      std::filesystem::remove(log, ignored);
      throw failure("packing the package folder took too long");
    }
    std::filesystem::remove(log, ignored);
    if (zip.exit_status() != 0) {
      throw failure("its folder could not be packed (zip status " +
                    std::to_string(zip.exit_status().value_or(-1)) + ")");
    }
  } catch (const ScriptFailure&) {
    throw;
  } catch (const std::exception& error) {
    throw failure(error.what());
  }
}

PackageArchive::~PackageArchive() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace brivane
