#pragma once
// The desktop's sound theme and player, both stand-ins, for the length of a test: every sound
// played starts the fake paplay, which records its arguments.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/system/fake_program.h"

namespace brivane::test {

class FakeDesktopSound {
 public:
  FakeDesktopSound() : old_path_(qgetenv("PATH")), old_data_(qgetenv("XDG_DATA_DIRS")) {
    QDir(data_.path()).mkpath("sounds/freedesktop/stereo");
    QFile(data_.path() + "/sounds/freedesktop/stereo/message-new-instant.oga")
        .open(QIODevice::WriteOnly);
    programs.add("paplay");
    qputenv("PATH", QByteArray::fromStdString(programs.folder()) + ":" + old_path_);
    qputenv("XDG_DATA_DIRS", data_.path().toUtf8());
  }
  ~FakeDesktopSound() {
    qputenv("PATH", old_path_);
    qputenv("XDG_DATA_DIRS", old_data_);
  }
  FakeDesktopSound(const FakeDesktopSound&) = delete;
  FakeDesktopSound& operator=(const FakeDesktopSound&) = delete;

  // Whether a sound was played (the player was started) since the last call.
  bool was_played() {
    const QString log = QString::fromStdString(programs.folder()) + "/paplay.args";
    const bool played = QFile::exists(log);
    QFile::remove(log);
    return played;
  }

  FakePrograms programs;

 private:
  QTemporaryDir data_;
  QByteArray old_path_, old_data_;
};

}  // namespace brivane::test
