#pragma once
// OfficeLeftovers: what runs that ended unexpectedly left behind, removed by the next office
// start. Each office's private folder carries the id of the process that made it
// ("brivane-office-<pid>-XXXXXX") and lists the pipes its office listened on; a folder whose
// process is gone belongs to nobody. Its office, if it still runs, is killed; its pipes and the
// folder are removed; so are the connection pipes named after a process that is gone.

#include <string>
#include <vector>

namespace brivane {

class OfficeLeftovers {
 public:
  // The name prefix of this process's private folders.
  static std::string folder_prefix();
  // The name prefix of the pipes an office of this user makes ("OSL_PIPE_<uid>_"): the office
  // puts the user's id into every pipe name, so pipes of other users are never taken for ours.
  static std::string pipe_name_start();
  // The file of the named pipe an office makes under that name (to accept connections on it, or
  // its instance pipe).
  static std::string connection_pipe(const std::string& name);
  // Records the pipes of a folder's office, for a later clean-up.
  static void note_pipes(const std::string& folder, const std::vector<std::string>& pipes);
  // Removes what processes that are gone left in temp_folder and in the pipe folder.
  static void remove(const std::string& temp_folder);
};

}  // namespace brivane
