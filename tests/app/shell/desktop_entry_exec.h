#pragma once
// The desktop entry's Exec line as the desktop runs it: the program named first, and %F given
// the files (or nothing, when the menu starts the program). The program's path holds no blank
// here, so the line splits at blanks.

#include <QSettings>
#include <QStringList>

#include <utility>

namespace brivane::test {

// The program and its arguments.
inline std::pair<QString, QStringList> exec_line(const QString& desktop_file,
                                                 const QStringList& files) {
  QSettings entry(desktop_file, QSettings::IniFormat);
  QStringList words = entry.value("Desktop Entry/Exec").toString().split(' ');
  const QString program = words.takeFirst();
  QStringList arguments;
  for (const QString& word : words) word == "%F" ? arguments.append(files) : arguments.append(word);
  return {program, arguments};
}

}  // namespace brivane::test
