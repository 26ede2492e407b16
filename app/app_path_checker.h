#pragma once
// AppPathChecker: after the user applies the preferences, tells on standard output which stored
// application paths the scripts could not reach; a run asks it why an application it could not
// use cannot be used. An application is taken by the office layer's own rule
// (OfficeApplicationRegistry::program_for), the one the run and the offices started ahead follow:
// a known application name ("Pages.app", "Microsoft Word.app", alone or at the end of a path)
// names a document family that the run's office serves, so it is there when that office is
// installed; any other path must be an office program. A diagnostic only: it changes nothing.
// The preferences window asks it the same question for each field, to show what a value resolves
// to and to refuse what no run could use.

#include <functional>
#include <string>

#include "app/connectors_module.h"
#include "platform/runtime/object.h"

namespace brivane {

class AppPathChecker : public Object, public ConnectorsModule {
  BRIVANE_OBJECT(AppPathChecker)

 public:
  // family_office answers which office program the run starts for application names (its
  // settings' program); by default this machine's office.
  explicit AppPathChecker(std::function<std::string()> family_office = &default_family_office);

  // Application key (without the bundle prefix) -> true when its application is missing, in the
  // order of the defaults controller's keys; one "found error for …" line per missing one.
  RecordRef run();

  // Whether the scripts can reach the application a stored value names.
  bool is_application_present(const std::string& application) const;
  // The office program the scripts run for the value, by its real path; "" when there is none,
  // and why_not says why.
  std::string resolved_program(const std::string& application, std::string& why_not) const;
  // Why the scripts cannot reach the application ("" when they can), in the checker's words.
  std::string refusal(const std::string& application) const;
  // The same for a value that names a program or nothing known; "" for an application's name
  // ("Pages.app"), which any installed office serves: the preferences refuse what no office
  // installation can make usable.
  std::string path_refusal(const std::string& application) const;
  // For the preferences window: "Opens with LibreOffice (program)", or why the value is no use.
  std::string resolution(const std::string& application) const;
  // The office program a run starts for application names when nothing else is set.
  static std::string default_family_office();

 private:
  RecordRef check_paths();
  std::function<std::string()> family_office_;
};

}  // namespace brivane
