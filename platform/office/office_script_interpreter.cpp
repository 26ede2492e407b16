#include "platform/office/office_script_interpreter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/runtime/debug_log.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

namespace {

namespace fs = std::filesystem;

constexpr auto poll_interval = std::chrono::milliseconds(25);
// How many of a block's last documents, per office, are taken largest first.
constexpr std::size_t documents_sorted_per_office = 2;

// The bytes a document's file holds, or the files of a package folder; 0 when it cannot be read.
std::uint64_t document_size(const std::string& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  if (fs::is_regular_file(status)) return fs::file_size(path, error);
  if (!fs::is_directory(status)) return 0;
  std::uint64_t total = 0;
  for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_regular_file(error) && !entry->is_symlink(error)) {
      total += entry->file_size(error);
    }
  }
  return total;
}

// What the exception being handled says, of whatever type it is.
std::string current_failure_text() {
  try {
    throw;
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "a failure of an unknown kind";
  }
}

// The record of a document whose lines let a failure escape; called while it is handled.
ScriptErrorRecord unexpected_failure(const ScriptApplication& application, const TellBlock& block,
                                     const BlockDocuments& documents, std::size_t document) {
  const auto& open = block.statements[documents.documents()[document].begin];
  ScriptErrorRecord record;
  record.brief_message = "Can't convert \"" + documents.path(document) +
                         "\": the conversion failed unexpectedly (" + current_failure_text() + ").";
  record.app_name = application.name();
  record.message = record.app_name + " got an error: " + record.brief_message;
  record.number = script_error_command_failed;
  record.range_offset = open.offset;
  record.range_length = open.length;
  debug_log(record.message);
  return record;
}

}  // namespace

OfficeScriptInterpreter::OfficeScriptInterpreter(OfficeEnvironment& environment,
                                                 OfficeApplicationRegistry& registry)
    : ScriptInterpreter(registry), environment_(environment), registry_(registry) {}

OfficeScriptInterpreter::~OfficeScriptInterpreter() {
  end_kept_offices();
}

std::size_t OfficeScriptInterpreter::offices_for_block(std::size_t documents) const {
  return std::min(environment_.settings().offices, documents);
}

std::vector<ProgramOffices> OfficeScriptInterpreter::offices_for_run(
    const std::vector<ApplicationDocuments>& applications) const {
  std::vector<ProgramOffices> offices;
  for (const auto& [application, documents] : applications) {
    const auto count = offices_for_block(documents);
    if (count == 0) continue;
    std::string program;
    try {
      program = registry_.program_for(application);
    } catch (const ScriptFailure&) {
      continue;  // its block fails before any office starts
    }
    const auto same = std::find_if(offices.begin(), offices.end(),
                                   [&](const auto& wanted) { return wanted.program == program; });
    if (same == offices.end()) {
      offices.push_back({program, count});
    } else {
      same->offices = std::max(same->offices, count);
    }
  }
  return offices;
}

void OfficeScriptInterpreter::keep_offices_for(const std::vector<ProgramOffices>& offices) {
  const auto programs_at = [&](std::size_t office) {
    std::vector<std::string> programs;
    for (const auto& wanted : offices) {
      if (office < wanted.offices) programs.push_back(wanted.program);
    }
    return programs;
  };
  // An office takes a moment to end (its memory given back, its folder removed); they end
  // together.
  std::vector<std::thread> ending;
  for (std::size_t office = 1; office <= helpers_.size(); ++office) {
    auto& pool = pool_at(office);
    try {
      ending.emplace_back([&pool, programs = programs_at(office)] { pool.keep_only(programs); });
    } catch (const std::system_error&) {
      pool.keep_only(programs_at(office));
    }
  }
  pool_at(0).keep_only(programs_at(0));
  for (auto& thread : ending) thread.join();
}

void OfficeScriptInterpreter::start_offices_ahead(const std::vector<ProgramOffices>& offices) {
  keep_offices_for(offices);
  // How many is offices_for_run's to say, by the rule the blocks follow.
  for (const auto& wanted : offices) {
    for (std::size_t office = 0; office < wanted.offices; ++office) {
      pool_at(office).start_ahead(wanted.program);
    }
  }
}

OfficePool& OfficeScriptInterpreter::pool_at(std::size_t office) {
  if (office == 0) return registry_.pool();
  while (helpers_.size() < office) {
    helpers_.push_back(std::make_unique<Helper>(environment_.settings()));
  }
  return helpers_[office - 1]->registry.pool();
}

std::vector<const OfficePool*> OfficeScriptInterpreter::pools() const {
  std::vector<const OfficePool*> pools{&registry_.pool()};
  for (const auto& helper : helpers_) pools.push_back(&helper->registry.pool());
  return pools;
}

std::size_t OfficeScriptInterpreter::offices_ready() const {
  std::size_t count = 0;
  for (const auto* pool : pools()) count += pool->size();
  return count;
}

std::size_t OfficeScriptInterpreter::offices_starting() const {
  std::size_t count = 0;
  for (const auto* pool : pools()) count += pool->starting();
  return count;
}

std::vector<OfficeScriptInterpreter::OfficeAtWork> OfficeScriptInterpreter::offices_at_work()
    const {
  std::vector<OfficeAtWork> offices;
  const auto add = [&](const OfficeEnvironment& environment) {
    offices.push_back({environment.office_process_group(), environment.activity()});
  };
  add(environment_);
  for (const auto& helper : helpers_) add(helper->environment);
  return offices;
}

std::size_t OfficeScriptInterpreter::offices_started() const {
  auto count = environment_.offices_started();
  for (const auto& helper : helpers_) count += helper->environment.offices_started();
  for (const auto* pool : pools()) count += pool->started_ahead();
  return count;
}

std::size_t OfficeScriptInterpreter::documents_loaded() const {
  auto count = environment_.documents_loaded();
  for (const auto& helper : helpers_) count += helper->environment.documents_loaded();
  return count;
}

void OfficeScriptInterpreter::tell_finished_documents() {
  if (!share_) return;
  for (const auto document : share_->newly_finished()) {
    document_finished(shared_block_->path(document));
  }
}

void OfficeScriptInterpreter::work(ScriptApplication& application, const TellBlock& block,
                                   const BlockDocuments& documents, SharedDocuments& share) {
  while (const auto document = share.take()) {
    std::vector<ScriptErrorRecord> errors;
    // What escapes the lines, whatever its type, fails this document, not the run; this
    // application, in a state no one knows, takes no further document.
    auto outcome = Outcome::end_block;
    try {
      outcome =
          run_statements(application, block.statements, documents.documents()[*document], errors);
    } catch (...) {
      errors.push_back(unexpected_failure(application, block, documents, *document));
    }
    share.finish(*document, std::move(errors), outcome, application.take_notes());
    // An application that cannot go on leaves the documents to the others.
    if (outcome != Outcome::go_on) return;
  }
}

void OfficeScriptInterpreter::help(Helper& helper, const TellBlock& block,
                                   const BlockDocuments& documents, SharedDocuments& share) {
  try {
    // The block's own application accepted the text, so the helper's does too.
    auto application = helper.registry.application_for(block.application);
    application->activate();
    work(*application, block, documents, share);
  } catch (...) {
    // A helper whose office cannot start is no line of the script: the others do its share.
    debug_log("A helper office left its share to the others: " + current_failure_text());
  }
  share.leave();
}

void OfficeScriptInterpreter::block_begins(const TellBlock& block,
                                           const BlockDocuments& documents) {
  const auto count = documents.documents().size();
  const auto offices = offices_for_block(count);
  if (offices <= 1 || !documents.is_shareable()) return;
  while (helpers_.size() < offices - 1) {
    helpers_.push_back(std::make_unique<Helper>(environment_.settings()));
  }
  share_ = std::make_unique<SharedDocuments>(
      SharedDocuments::taking_order(
          count, documents_sorted_per_office * offices,
          [&](std::size_t document) { return document_size(documents.path(document)); }),
      offices - 1);
  shared_block_ = &documents;
  for (std::size_t i = 0; i + 1 < offices; ++i) {
    try {
      threads_.emplace_back([this, &helper = *helpers_[i], &block, &documents, &share = *share_] {
        help(helper, block, documents, share);
      });
    } catch (const std::system_error&) {
      // No thread for this helper (the system allows no more): the others do its share.
      share_->leave();
    }
  }
}

void OfficeScriptInterpreter::wait_for_helpers() {
  while (!share_->wait_for_workers(poll_interval)) {
    environment_.waiting();
    tell_finished_documents();
  }
}

void OfficeScriptInterpreter::block_ended() {
  if (!share_) return;
  // A block that ended before its documents (its activate failed) shares none of them out.
  share_->close();
  wait_for_helpers();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
  share_.reset();
  shared_block_ = nullptr;
}

ScriptInterpreter::Outcome OfficeScriptInterpreter::run_documents(
    const TellBlock& block, const BlockDocuments& documents, ScriptApplication& application,
    std::vector<ScriptErrorRecord>& errors) {
  if (!share_) return ScriptInterpreter::run_documents(block, documents, application, errors);
  share_->open();
  work(application, block, documents, *share_);
  wait_for_helpers();
  tell_finished_documents();
  const auto outcome = share_->append_errors(errors);
  add_notes(share_->notes());
  if (outcome == Outcome::end_script) return outcome;
  documents_given_up(documents, share_->first_untold());
  return Outcome::go_on;
}

}  // namespace brivane
