#pragma once
// The two job records of a run, plain records under name keys. A conversion job: :app (text or
// nil), :src_path, :src_format (Filetype), :trg_paths (texts), :trg_formats (Filetypes, one per
// target path). A copy job: :src_path, :trg_path. Records are final once handed to a worker; the
// job list and the worker hold the same record.

#include <string>

#include "app/converter/filetype.h"
#include "platform/runtime/value.h"

namespace brivane::jobs {

RecordRef make_conversion_job(Value app, const std::string& src_path, FiletypeRef src_format,
                              ListRef trg_paths, ListRef trg_formats);
RecordRef make_copy_job(const std::string& src_path, const std::string& trg_path);

// The list under key, or an empty list when the record has none (a copy job's :trg_paths).
ListRef list_field(const Record& job, const char* key);
// The text under key, or "" when absent.
std::string text_field(const Record& job, const char* key);
// A record as the logs write it: {:name=>"text", "key"=>"text", :other=>inspect}, every text in
// its quoted-literal form (so a whole script stands on one line).
std::string literal_text(const Record& record);

}  // namespace brivane::jobs
