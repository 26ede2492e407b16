#pragma once
// OfficeScriptInterpreter: the interpreter of the office's scripts. With more than one office in
// the settings, the documents of a block are shared out: the block's own application works on
// them on the calling thread, as alone, while helper offices, each with its own profile, process
// group and watchdog, work on others on threads of their own. The helpers start their offices
// while the block's own starts, and take documents only once the block's first lines (its
// activate) succeeded; a helper whose office cannot start leaves its share to the others. Each
// office takes the next document not yet taken (the block's last few largest first, see
// SharedDocuments), so a slow document holds up only its office.
// The calling thread keeps the wait hook turning and tells finished documents; the errors come
// back in the order of the script. A block of one document, or one whose lines do not stand
// alone per document (see BlockDocuments), runs on one office as before. Helper offices stay for
// the next block and end with the run, as the block's own office does, unless the executor keeps
// them for its next run; they may also be started ahead of the first block
// (start_offices_ahead), as offices_for_run says the run will start them.

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "platform/office/office_activity.h"
#include "platform/office/office_application_registry.h"
#include "platform/office/office_environment.h"
#include "platform/office/program_offices.h"
#include "platform/office/shared_documents.h"
#include "platform/script/application_documents.h"
#include "platform/script/script_interpreter.h"

namespace brivane {

class OfficeScriptInterpreter : public ScriptInterpreter {
 public:
  struct OfficeAtWork {
    int process_group = 0;  // 0: none runs
    OfficeActivity activity = OfficeActivity::idle;
  };

  OfficeScriptInterpreter(OfficeEnvironment& environment, OfficeApplicationRegistry& registry);
  ~OfficeScriptInterpreter() override;

  // Tells the documents the helper offices finished since the last call; called from the
  // calling thread's waits.
  void tell_finished_documents();
  // Ends every office kept for a later block, and every office started ahead.
  void end_kept_offices() { keep_offices_for({}); }

  // How many offices share out the documents of a block: the settings' offices, no more than
  // it has documents.
  std::size_t offices_for_block(std::size_t documents) const;
  // What a run of scripts for these applications (each opening, exporting and closing its
  // documents one by one, as the converter writes them) will start, by the rules its blocks
  // follow: for each office program (OfficeApplicationRegistry::program_for), the most offices
  // one application's block shares out (offices_for_block), in the order the programs are first
  // met. An application that names no office program starts none.
  std::vector<ProgramOffices> offices_for_run(
      const std::vector<ApplicationDocuments>& applications) const;
  // Ends the offices kept or starting that such a run would not use: the program of each is
  // kept by the block's own office and by as many helpers as it has offices.
  void keep_offices_for(const std::vector<ProgramOffices>& offices);
  // Makes the kept and starting offices those of such a run: the others end (keep_offices_for),
  // the missing ones start (see OfficePool::start_ahead), on threads of their own; the calling
  // thread does not wait for them.
  void start_offices_ahead(const std::vector<ProgramOffices>& offices);
  // Changes how many offices share out a block (the settings' offices), between runs.
  void set_offices(std::size_t offices) { environment_.set_offices(offices); }
  // Offices kept and ready for a block, and offices started ahead that are still starting.
  std::size_t offices_ready() const;
  std::size_t offices_starting() const;

  // What each office is doing, the block's own first, then each helper's (process group 0 when
  // it has none running); and counts over all of them (the offices started ahead included).
  std::vector<OfficeAtWork> offices_at_work() const;
  std::size_t offices_started() const;
  std::size_t documents_loaded() const;

  // Runs the documents it takes from the share on the application, until none is left or the
  // application cannot go on. A failure of any type that escapes a document's lines becomes its
  // error record (and is logged); the application then takes no further document.
  static void work(ScriptApplication& application, const TellBlock& block,
                   const BlockDocuments& documents, SharedDocuments& share);

 protected:
  void block_begins(const TellBlock& block, const BlockDocuments& documents) override;
  void block_ended() override;
  Outcome run_documents(const TellBlock& block, const BlockDocuments& documents,
                        ScriptApplication& application,
                        std::vector<ScriptErrorRecord>& errors) override;

 private:
  // A helper office's own world: its waits call no hook, its offices are its own.
  struct Helper {
    explicit Helper(const OfficeSettings& settings)
        : environment(settings), registry(environment) {}
    OfficeEnvironment environment;
    OfficeApplicationRegistry registry;
  };

  void help(Helper& helper, const TellBlock& block, const BlockDocuments& documents,
            SharedDocuments& share);
  // Keeps the wait hook turning until every helper has left the share.
  void wait_for_helpers();
  // The pools of the block's own office and of every helper.
  std::vector<const OfficePool*> pools() const;
  // The pool of the block's own office (0) or of a helper (1, 2, …).
  OfficePool& pool_at(std::size_t office);

  OfficeEnvironment& environment_;
  OfficeApplicationRegistry& registry_;
  std::vector<std::unique_ptr<Helper>> helpers_;
  // The block being shared out, while it is.
  const BlockDocuments* shared_block_ = nullptr;
  std::unique_ptr<SharedDocuments> share_;
  std::vector<std::thread> threads_;
};

}  // namespace brivane
