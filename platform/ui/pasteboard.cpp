#include "platform/ui/pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace brivane {

void Pasteboard::write_file_paths(const std::vector<std::string>& paths) {
  QStringList lines;
  QList<QUrl> urls;
  for (const std::string& path : paths) {
    lines << QString::fromStdString(path);
    urls << QUrl::fromLocalFile(QString::fromStdString(path));
  }
  auto* data = new QMimeData();
  data->setUrls(urls);
  data->setText(lines.join('\n'));
  QApplication::clipboard()->setMimeData(data);  // the clipboard owns it
}

}  // namespace brivane
