// The file manager offers "Open With Brivane" for the documents the desktop entry names and runs
// its Exec line, which must hand the files to the services entry.
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, HandsEveryConvertibleKindToTheServicesEntry) {
  QFile file(BRIVANE_SOURCE_DIR "/resources/org.brivane.Brivane.desktop");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  auto value = [&](const QString& key) {
    for (const QString& line : lines)
      if (line.startsWith(key + "=")) return line.mid(key.size() + 1);
    return QString();
  };
  EXPECT_EQ(lines.front(), "[Desktop Entry]");
  EXPECT_EQ(value("Exec"), "brivane --convert-files %F");
  EXPECT_EQ(value("Type"), "Application");
  const QStringList types = value("MimeType").split(';', Qt::SkipEmptyParts);
  for (const char* type :
       {"application/vnd.apple.pages", "application/vnd.apple.numbers",
        "application/vnd.apple.keynote",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/msword", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.ms-excel",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/vnd.ms-powerpoint", "application/rtf"})
    EXPECT_TRUE(types.contains(type)) << type;
}

}  // namespace
