/*
 * Gives office tests a private sandbox on disk and the checks made on it once the offices have
 * run. The constructor lays out samples, out and tmp; settings() points the offices' private
 * folders at tmp, and expect_nothing_left_behind() later searches the same sandbox, so it belongs
 * after the last run. Outputs are judged from their bytes and package entry names, without
 * starting an office. The walks that compare or search folders return plain names and paths, which
 * tests compare directly.
 */
#include "office_test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_session.h"

namespace brivane::testing {

namespace fs = std::filesystem;

OfficeSandbox::OfficeSandbox() {
  fs::copy(std::string(BRIVANE_SAMPLES_DIR), dir_ / "samples", fs::copy_options::recursive);
  // Copies take over the mode of their originals, so samples from a read-only tree would stay
  // unwritable. The add option sets the owner's write bit and keeps the other bits.
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "samples")) {
    fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
  }
  dir_.mkdir("out");
  dir_.mkdir("tmp");
}

// Returns a fresh value, so a test can change the number of offices or the deadlines in its copy
// without touching the sandbox.
OfficeSettings OfficeSandbox::settings() const {
  OfficeSettings settings;
  settings.cache_folder = profile_cache_folder();
  settings.temp_folder = temp_folder();
  return settings;
}

void reconcile_into_workbook(const OfficeSandbox& box, const NumbersDocument& imported,
                             const NumbersDocument& model, const std::string& workbook) {
  auto settings = box.settings();
  OfficeEnvironment environment(settings);
  // The session is declared after the environment it is built on, so it is destroyed first.
  OfficeSession office(environment, settings.executable);
  const auto limit = std::chrono::minutes(2);
  auto document = office.build_spreadsheet(imported, limit);
  // A fatal assertion only returns from this function: on a mismatch nothing is reconciled or
  // stored.
  ASSERT_TRUE(office.import_matches_tables(*document, model, limit));
  office.reconcile_import(*document, model, limit);
  office.store(*document, file_url(workbook),
               *ExportFormat::filter_for(ApplicationFamily::spreadsheet, "Microsoft Excel"), limit);
  office.close(std::move(document));
}

namespace {

// A leftover with what it holds, so that a failure shows how far the export behind it had come.
std::string describe_litter(const std::string& path) {
  std::string text = path;
  std::error_code error;
  // symlink_status does not follow links, so a link to a folder is named like a file and not
  // walked into.
  if (!fs::is_directory(fs::symlink_status(path, error))) return text;
  text += " holding:";
  for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
    text += " " + fs::relative(entry.path(), path, error).string();
    if (entry.is_regular_file(error)) text += " (" + std::to_string(entry.file_size(error)) + " B)";
  }
  return text;
}

}  // namespace

void OfficeSandbox::expect_nothing_left_behind(const std::vector<pid_t>& runners) const {
  EXPECT_TRUE(processes_mentioning(dir_.path()).empty()) << "an office process is still running";
  EXPECT_TRUE(fs::is_empty(temp_folder())) << "an office folder was left in " << temp_folder();
  const auto litter = office_litter_below(dir_.path());
  EXPECT_TRUE(litter.empty()) << "a staging place or office file was left: "
                              << (litter.empty() ? std::string() : describe_litter(litter.front()));
  // The connection pipes of the offices: their names hold the id of the process that made them.
  auto owners = runners;
  owners.push_back(getpid());
  for (const auto owner : owners) {
    // For user 1000 and process 42 the prefix is "OSL_PIPE_1000_brivane-42-"; the closing dash
    // keeps process 421 from matching.
    const auto pipe_prefix =
        "OSL_PIPE_" + std::to_string(getuid()) + "_brivane-" + std::to_string(owner) + "-";
    for (const auto& entry : fs::directory_iterator("/tmp")) {
      EXPECT_NE(entry.path().filename().string().rfind(pipe_prefix, 0), 0u)
          << "an office pipe was left: " << entry.path();
    }
  }
}

// An error 7 with a range of length 4 at offset 10 reads "7 10+4 App: text". The brief message is
// left out, so a test that cares for it compares it separately.
std::string describe(const std::vector<ScriptErrorRecord>& errors) {
  std::string text;
  for (const auto& e : errors) {
    text += std::to_string(e.number) + " " + std::to_string(e.range_offset) + "+" +
            std::to_string(e.range_length) + " " + e.app_name + ": " + e.message + "\n";
  }
  return text;
}

std::string cache_home() {
  return std::string(BRIVANE_TEST_OUTPUT_DIR) + "/office-cache";
}
std::string profile_cache_folder() {
  return cache_home() + "/brivane";
}

std::vector<std::string> zip_entry_names(const std::string& path) {
  // The central directory lists every entry: signature PK\1\2, the name length at offset 28,
  // the name at offset 46.
  const auto data = read_file(path);
  std::vector<std::string> names;
  const std::string signature("PK\x01\x02", 4);
  // The 46 bytes of fixed header must be present before any field is read. Searching on from at +
  // 4 passes over the extra field and comment without needing their lengths.
  for (auto at = data.find(signature); at != std::string::npos && at + 46 <= data.size();
       at = data.find(signature, at + 4)) {
    // The length is little-endian: bytes 0x13 0x00 give 19, the length of "[Content_Types].xml".
    // The casts keep bytes from 0x80 up from turning negative.
    const auto length =
        static_cast<unsigned char>(data[at + 28]) | static_cast<unsigned char>(data[at + 29]) << 8;
    if (at + 46 + length > data.size()) break;
    names.push_back(data.substr(at + 46, length));
  }
  return names;
}

bool is_real_document(const std::string& path) {
  const auto extension = fs::path(path).extension().string();
  if (extension == ".pdf") {
    const auto data = read_file(path);
    // The end marker must start within the last 64 bytes: a file of 1000 bytes is searched from
    // 936. The min keeps the subtraction from wrapping below zero for shorter files.
    return data.rfind("%PDF-", 0) == 0 &&
           data.find("%%EOF", data.size() - std::min<std::size_t>(data.size(), 64)) !=
               std::string::npos;
  }
  const std::string part = extension == ".docx"   ? "word/document.xml"
                           : extension == ".xlsx" ? "xl/workbook.xml"
                           : extension == ".pptx" ? "ppt/presentation.xml"
                                                  : "";
  // Extensions are compared case-sensitively, so ".rtf" and ".DOCX" alike end here as no real
  // document.
  if (part.empty()) return false;
  const auto names = zip_entry_names(path);
  const auto has = [&](const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  return has("[Content_Types].xml") && has(part);
}

std::vector<std::string> file_names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A folder that cannot be opened gives an empty list, and an error on the way ends the walk with
// what was found so far.
std::vector<std::string> office_litter_below(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const auto name = it->path().filename().string();
    // Both ends of the name must match: "lu12.tmp" counts as scratch, "lunch.pdf" does not.
    const bool scratch = name.rfind("lu", 0) == 0 && it->path().extension() == ".tmp";
    if (name.rfind(".brivane-", 0) == 0 || name.rfind(".~lock.", 0) == 0 || scratch) {
      found.push_back(it->path().string());
    }
  }
  return found;
}

}  // namespace brivane::testing
