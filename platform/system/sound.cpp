#include "platform/system/sound.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <map>

#include "platform/system/program_search.h"

namespace brivane {
namespace {

// The platform's system sounds by the event of the freedesktop sound naming that sounds alike.
const std::map<std::string, std::string>& theme_names() {
  static const std::map<std::string, std::string> names{
      {"Pop", "message-new-instant"}, {"Glass", "complete"},      {"Ping", "message"},
      {"Basso", "dialog-error"},      {"Funk", "dialog-warning"}, {"Tink", "bell"}};
  return names;
}

std::string data_dirs_of_process() {
  QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  return dirs.join(':').toStdString();
}

}  // namespace

std::shared_ptr<Sound> Sound::named(const std::string& name) {
  return named(name, data_dirs_of_process(), process_search_path());
}

std::shared_ptr<Sound> Sound::named(const std::string& name, const std::string& data_dirs,
                                    const std::string& search_path) {
  auto it = theme_names().find(name);
  const QString event = QString::fromStdString(it == theme_names().end() ? name : it->second);
  for (const QString& dir : QString::fromStdString(data_dirs).split(':', Qt::SkipEmptyParts)) {
    for (const char* sub : {"stereo", "."}) {
      for (const char* extension : {".oga", ".ogg", ".wav"}) {
        QFileInfo file(
            QDir(dir).filePath("sounds/freedesktop/" + QString(sub) + "/" + event + extension));
        if (file.isFile()) {
          return std::make_shared<Sound>(file.absoluteFilePath().toStdString(), search_path);
        }
      }
    }
  }
  return nullptr;
}

Sound::Sound(std::string file, std::string search_path)
    : file_(std::move(file)), search_path_(std::move(search_path)) {}

bool Sound::play() const {
  std::vector<std::string> players{"paplay", "pw-play"};
  if (file_.ends_with(".wav")) players.push_back("aplay");
  for (const std::string& name : players) {
    auto player = find_program(name, search_path_);
    if (player.empty()) continue;
    // A player that finds no sound server says so on its error output; a missing sound is
    // not worth a message.
    QProcess process;
    process.setProgram(QString::fromStdString(player));
    process.setArguments({QString::fromStdString(file_)});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
  }
  return false;
}

}  // namespace brivane
