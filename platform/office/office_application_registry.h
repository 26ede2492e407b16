#pragma once
// OfficeApplicationRegistry: every application text that names a family (Pages, Numbers,
// Keynote and the Office applications, by name or at the end of a path) is served by the
// settings' office; a path to an office executable (soffice, libreoffice) by that executable,
// when it lies in an office installation's program folder. Any other program is refused, whatever
// its name: a script never starts a program that is not an office. A program is known by what it
// is, its real path (links followed), so that two paths to one program are one program, whose
// offices serve both. The applications it makes leave their offices to each other in its pool
// (see OfficePool) until the pool ends them.

#include <memory>
#include <string>

#include "platform/office/office_environment.h"
#include "platform/office/office_pool.h"
#include "platform/script/application_target.h"
#include "platform/script/script_application_registry.h"

namespace brivane {

class OfficeApplicationRegistry : public ScriptApplicationRegistry {
 public:
  explicit OfficeApplicationRegistry(OfficeEnvironment& environment)
      : environment_(environment), pool_(environment) {}

  std::unique_ptr<ScriptApplication> application_for(const std::string& text) override;
  // The office program an application text runs on (the one rule application_for follows):
  // the settings' office for a family, the office program a path names. Throws ScriptFailure
  // (application not found) for any other text.
  std::string program_for(const std::string& text) const;
  // The same rule with family_office for the program of a family, without a failure: the
  // program, or "" with the reason in refusal (see office_refusal) for a path that names no
  // office program.
  static std::string program_for(const ApplicationTarget& target, const std::string& family_office,
                                 std::string& refusal);
  // The offices the applications leave to each other, and those started ahead for them.
  OfficePool& pool() { return pool_; }
  const OfficePool& pool() const { return pool_; }

  // Why the path does not name the program of an office installation; empty when it does.
  static std::string office_refusal(const std::string& path);
  static bool is_office_executable(const std::string& path) { return office_refusal(path).empty(); }

 private:
  OfficeEnvironment& environment_;
  OfficePool pool_;
};

}  // namespace brivane
