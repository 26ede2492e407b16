#pragma once
// The desktop entry's Exec line as the desktop runs it: the program named first, and %F given
// the files (or nothing, when the menu starts the program).

#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

namespace brivane::test {

// The arguments after the program name; the program must be "brivane".
inline QStringList exec_arguments(const QString& desktop_file, const QStringList& files) {
  QSettings entry(desktop_file, QSettings::IniFormat);
  QStringList words = entry.value("Desktop Entry/Exec").toString().split(' ');
  EXPECT_EQ(words.takeFirst(), "brivane");
  QStringList arguments;
  for (const QString& word : words) word == "%F" ? arguments.append(files) : arguments.append(word);
  return arguments;
}

}  // namespace brivane::test
