#pragma once
// UpdateController: "Check for Updates…". It reads the release feed whose address is the user
// default "update_feed_url" (a built-in address when none is stored), compares the newest
// version there with the running one and tells the user in an alert. It never downloads,
// installs or runs anything: a newer version is named with its release page, an https address
// (the built-in release page when the feed gives none). The alert shows the feed's texts as
// plain text: no markup or link of the feed takes effect.

#include <memory>
#include <string>

#include "app/connectors_module.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/object.h"
#include "platform/system/update_check.h"

namespace brivane {

class Alert;

class UpdateController : public Object, public ConnectorsModule, public QVLocalizationModule {
  BRIVANE_OBJECT(UpdateController)
 public:
  static constexpr const char* feed_key = "update_feed_url";
  static constexpr const char* default_feed_address = "https://brivane.org/releases/feed.xml";
  static constexpr const char* default_release_page = "https://brivane.org/releases/";

  explicit UpdateController(UpdateCheck check = UpdateCheck());

  // The menu item's action: checks and shows the answer.
  void check_for_updates(const Value& sender = Value());

  std::string feed_address() const;
  // The alert that tells the result.
  std::shared_ptr<Alert> result_alert(const UpdateCheckResult& result) const;
  // The last check's result (tests, diagnostics).
  const UpdateCheckResult& last_result() const { return last_result_; }

 private:
  UpdateCheck check_;
  UpdateCheckResult last_result_;
};

}  // namespace brivane
