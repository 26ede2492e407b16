#pragma once
// QVMainWindowController: the application's main window. It builds the window in code, brings it
// to the front, makes the conversion assistant its content, and keeps the first page's Next
// button in step with the file list: enabled once files have arrived (a drop, File > Open, the
// services entry), disabled when deletions empty the list. When the user starts the run on the
// fourth page, the assistant asks this controller, which hands the run to the application
// delegate. Once the user moves on from the first page with documents in the list, the delegate
// starts the run's offices in the background; they end when the window closes.

#include <memory>

#include "app/connectors_module.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/window_controller.h"

namespace brivane {

class AssistantContentView;
class AssistantController;

class QVMainWindowController : public WindowController, public ConnectorsModule {
  BRIVANE_OBJECT(QVMainWindowController)
 public:
  // Opens the window with the assistant's first page (the delegate makes one, at launch).
  QVMainWindowController();
  ~QVMainWindowController() override;

  // The main window, built on the first call.
  Window* window() override;
  // The assistant's current page.
  std::shared_ptr<AssistantContentView> content_view();
  // Runs the conversion through the application delegate.
  void run_conversion();
  // Nothing to bring into the settings before a run: the pages report every change at once.
  void update_config() {}
  void handle_file_table_cleared(const Value& notification = Value());
  void process_files_dropped(const Value& notification = Value());
  // The assistant shows the page of that step.
  void assistant_step_changed(const Value& step);
  void window_will_close(const Value& window = Value());
  // Made on the first call, with this controller as its window controller.
  std::shared_ptr<AssistantController> assistant_controller();

 private:
  void setup_files_dropped_observer();
  void set_go_button_enabled(bool enabled);

  std::shared_ptr<AssistantController> assistant_controller_;
  std::vector<Token> observers_;
};

}  // namespace brivane
