#pragma once
// ChooseTargetDirView: the third page (step 2). The user chooses the target folder (trg_dir) and
// two options: rebuild the source folder structure (rebuild_struct) and copy files that cannot be
// converted (copy_nonconvertible_files). The controls post their changes under "config_changed",
// which the converter's settings apply; the page listens to the same name only to keep Next
// disabled until a usable target folder is chosen, and says on the page why it is not usable.

#include <cstdint>
#include <memory>
#include <string>

#include "app/assistant/core/assistant_content_view.h"
#include "platform/runtime/token.h"

namespace brivane {

class Alert;
class Button;
struct Notification;

class ChooseTargetDirView : public AssistantContentView {
  BRIVANE_OBJECT(ChooseTargetDirView)

 public:
  // Tags of the switch between the source folder and another folder, which the page carries but
  // does not show.
  static constexpr std::int64_t USE_SRC_LOCATION = 1;
  static constexpr std::int64_t USE_ALT_LOCATION = 2;

  void init() override;
  void init_views() override;
  Value views_configs() override;
  // Enables the folder chooser and the structure option when sender chooses another folder.
  void toggle_target_state(const Value& sender);
  // The observer of "config_changed": acts on the target folder's change records only.
  void trg_dir_changed(const Notification& notification);
  // Shows the settings again without reporting the folder as a change.
  void reset() override;

  // Why a target folder cannot take the run's output: a lookup key, or "" when it can.
  static std::string unusable_reason(const std::string& path);
  // The target folder looked at again just before a run (it may have gone or changed since it
  // was chosen): the lookup key of why it cannot take the output, or "" when it can. When it
  // cannot, Next is disabled and the page says why.
  std::string recheck_target();

 private:
  std::shared_ptr<Alert> new_alert() const;
  void configure_views() override;
  void activate_src_location();
  void constrain_views();
  std::shared_ptr<View> trg_dir_view();
  std::shared_ptr<Button> src_location_button();
  std::shared_ptr<Button> alt_location_button();
  RecordRef rebuild_struct_checkbox_config() const;
  RecordRef copy_nonconvertible_files_checkbox_config() const;
  RecordRef trg_dir_status_config() const;
  void show_trg_dir_status(const std::string& reason_key);
  std::shared_ptr<Button> location_button(const std::string& title, std::int64_t tag);

  std::shared_ptr<View> trg_dir_view_;
  Token config_observer_;
};

}  // namespace brivane
