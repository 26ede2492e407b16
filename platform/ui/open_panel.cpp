/*
 * Runs Qt's file dialog with the panel's settings and turns the user's choice into absolute paths.
 * run_modal sets up a fresh dialog for each call, waits for it, and leaves the result in paths_
 * until the next call. The dialog subclass notes the selection at the moment it is accepted,
 * including a folder picked in a file mode.
 */
#include "platform/ui/open_panel.h"

#include <QFileDialog>
#include <QFileInfo>

#include "platform/ui/application.h"
#include "platform/ui/qt_conversions.h"
#include "platform/ui/window.h"

namespace brivane {

namespace {

// Qt's dialog opens a folder when it is chosen in a file mode; a panel that takes folders as
// well as files accepts the folder instead.
class PanelDialog : public QFileDialog {
 public:
  PanelDialog(QWidget* parent, bool folders_too) : QFileDialog(parent), folders_too_(folders_too) {}
  QStringList chosen;

  void accept() override {
    const QStringList selected = selectedFiles();
    if (folders_too_ && selected.size() == 1 && QFileInfo(selected.front()).isDir()) {
      chosen = selected;
      // Goes past QFileDialog::accept, which would enter the folder and keep the dialog open.
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
    // QFileDialog::accept can refuse the selection and stay open, so the result is checked before
    // the files are noted.
    if (result() == QDialog::Accepted) chosen = selectedFiles();
  }

 private:
  bool folders_too_;
};

}  // namespace

const SelectorTable& OpenPanel::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"run_modal", brivane::action(&OpenPanel::run_modal)}});
  return table;
}

std::int64_t OpenPanel::run_modal() {
  paths_.clear();
  Window* key = Application::shared().key_window();
  // Folders alone use the one-folder mode, whatever multiple_ says. Every other combination uses a
  // file mode.
  const bool folders_only = choose_directories_ && !choose_files_;
  PanelDialog dialog(key ? key->widget() : nullptr, choose_directories_ && choose_files_);
  // Qt's own dialog: the same on every desktop, and it runs offscreen.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (folders_only) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog.setFileMode(multiple_ ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  if (!title_.empty()) dialog.setWindowTitle(to_qstring(title_));
  if (!prompt_.empty()) dialog.setLabelText(QFileDialog::Accept, to_qstring(prompt_));
  if (!directory_.empty()) {
    const QFileInfo start(to_qstring(directory_));
    if (start.isDir()) {
      dialog.setDirectory(start.absoluteFilePath());
    } else {
      // A path that is no existing folder is split: "/a/b.txt" shows "/a" with "b.txt" selected.
      dialog.setDirectory(start.absolutePath());
      dialog.selectFile(start.fileName());
    }
  }
  if (dialog.exec() != QDialog::Accepted) return modal_response::cancel;
  const QStringList chosen = dialog.chosen.isEmpty() ? dialog.selectedFiles() : dialog.chosen;
  for (const QString& path : chosen)
    paths_.push_back(from_qstring(QFileInfo(path).absoluteFilePath()));
  return paths_.empty() ? modal_response::cancel : modal_response::ok;
}

}  // namespace brivane
