#pragma once
// Filetype: one entry of the file-type table: a document kind, its recognising pattern (ICU
// syntax, searched anywhere in a path unless anchored), the kinds it converts into, its families,
// its target suffix and its script export class.

#include <memory>
#include <string>
#include <string_view>

#include <unicode/regex.h>

#include "platform/runtime/object.h"

namespace brivane {

class FiletypeTable;

class Filetype : public Object {
  BRIVANE_CLASS_NAME(Filetype)

 public:
  static constexpr const char* kNoMatchMessage =
      "Filetype::filetype_for_path - Unable to find filetype for ";

  // Reads and parses the bundle's "filetypes.yaml" anew on every call.
  static std::shared_ptr<FiletypeTable> yaml_filetypes();
  // The table of the YAML file at path; an empty table when it holds no document.
  static std::shared_ptr<FiletypeTable> yaml_filetypes_at(const std::string& path);
  // The first entry of a freshly read table whose pattern matches path; throws when none does.
  static std::shared_ptr<Filetype> filetype_for_path(const std::string& path);

  explicit Filetype(std::string name, RecordRef data = nullptr);
  ~Filetype() override;

  const std::string& filetype() const { return name_; }
  const RecordRef& data() const { return data_; }
  std::string to_s() const override { return name_; }

  // The record's value at key as given, or fallback when the record has no such key.
  Value fetch(const Value& key, const Value& fallback) const;
  // The record's value at the key's text form (a name key and a text key read the same field).
  Value operator[](const Value& key) const;

  bool is_convertible() const;
  // The compiled pattern, made on first use. Throws when the record has no valid "regex" text.
  const icu::RegexPattern& regex() const;
  bool is_filetype(std::string_view path) const;
  // path with every match of the pattern, left to right, replaced by replacement taken literally.
  std::string replace_matches(std::string_view path, std::string_view replacement) const;
  // The "conversion_formats" list, or an empty list.
  ListRef exports_to() const;
  // Family tests against the "filetypes" list; throw when the record has no such list.
  bool is_iwork_filetype() const;
  bool is_office_filetype() const;
  bool is_pdf_filetype() const;

 private:
  bool has_kind(const char* tag, const char* test) const;
  std::string name_;
  RecordRef data_;
  // Points the matcher at path's bytes.
  void match_bytes(std::string_view path) const;

  mutable std::unique_ptr<icu::RegexPattern> pattern_;
  mutable std::unique_ptr<icu::RegexMatcher> matcher_;  // reused: one thread only
  mutable std::string input_;                           // the bytes the matcher reads
};

using FiletypeRef = std::shared_ptr<Filetype>;

}  // namespace brivane
