#include "platform/system/program_search.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdlib>

namespace brivane {

std::string process_search_path() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

std::string find_program(const std::string& program, const std::string& search_path) {
  for (const QString& folder : QString::fromStdString(search_path).split(':', Qt::SkipEmptyParts)) {
    QFileInfo candidate(QDir(folder), QString::fromStdString(program));
    if (candidate.isFile() && candidate.isExecutable()) return candidate.filePath().toStdString();
  }
  return "";
}

}  // namespace brivane
