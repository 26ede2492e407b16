#pragma once
// OfficePool: offices that served a tell block and may serve the next one. The blocks of a
// script run one after another, mostly on the same office program, and a start costs the office
// about a second; so a block's office is kept when its block ends and taken by the next block
// that asks for the same program. Kept is only an office in good order: usable, no document
// open in it, not worn (see OfficeSession::is_worn). The executor ends the kept offices when its
// run ends; a kill of this process ends them through their watchdogs.

#include <memory>
#include <string>
#include <vector>

#include "platform/office/office_session.h"

namespace brivane {

class OfficePool {
 public:
  OfficePool() = default;
  ~OfficePool() { clear(); }
  OfficePool(const OfficePool&) = delete;
  OfficePool& operator=(const OfficePool&) = delete;

  // The kept office of the program, or nullptr.
  std::unique_ptr<OfficeSession> take(const std::string& executable);
  // Keeps the office for a later block when it is in good order; ends it otherwise. A kept
  // office of the same program is ended: one is enough.
  void keep(std::unique_ptr<OfficeSession> office);
  // Ends every kept office.
  void clear();
  std::size_t size() const { return offices_.size(); }

 private:
  std::vector<std::unique_ptr<OfficeSession>> offices_;
};

}  // namespace brivane
