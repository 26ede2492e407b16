#include "platform/system/workspace.h"

#include <QProcess>
#include <QUrl>

#include "platform/system/program_search.h"

namespace brivane {

Workspace::Workspace(std::string search_path) : search_path_(std::move(search_path)) {}
Workspace::Workspace() : Workspace(process_search_path()) {}

bool Workspace::open_folder(const std::string& path) const {
  // A file URI, so a folder named like an option or a web address is still a folder.
  const QString uri =
      QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
  if (auto xdg_open = find_program("xdg-open", search_path_); !xdg_open.empty())
    return QProcess::startDetached(QString::fromStdString(xdg_open), {uri});
  if (auto gio = find_program("gio", search_path_); !gio.empty())
    return QProcess::startDetached(QString::fromStdString(gio), {"open", uri});
  return false;
}

}  // namespace brivane
