#include "app/views/file_table_view/file_icons.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmap>

#include "platform/ui/image.h"

namespace brivane {
namespace {

constexpr int icon_size = 16;

std::shared_ptr<Image> image_of(const QIcon& icon) {
  return std::make_shared<Image>(icon.pixmap(QSize(icon_size, icon_size)).toImage());
}

QIcon theme_icon_of(const QMimeType& mime) {
  QIcon icon = QIcon::fromTheme(mime.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(mime.genericIconName());
  return icon;
}

}  // namespace

std::shared_ptr<Image> folder_image() {
  QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
  if (icon.isNull()) icon = QFileIconProvider().icon(QFileIconProvider::Folder);
  return image_of(icon);
}

std::shared_ptr<Image> icon_for_file_type(const std::string& file_type) {
  QString extension = QString::fromStdString(file_type);
  if (extension.startsWith(u'.')) extension.remove(0, 1);
  const QMimeDatabase database;
  // Matched by name only: no file is read, so the answer is the same for every file of the type.
  const QMimeType mime = extension.isEmpty()
                             ? database.mimeTypeForName(QStringLiteral("application/octet-stream"))
                             : database.mimeTypeForFile(QStringLiteral("file.") + extension,
                                                        QMimeDatabase::MatchExtension);
  QIcon icon = theme_icon_of(mime);
  if (icon.isNull()) icon = QFileIconProvider().icon(QFileIconProvider::File);
  return image_of(icon);
}

}  // namespace brivane
