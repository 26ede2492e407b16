#pragma once
// A stand-in for a desktop helper program: a script in a temporary folder that writes the
// arguments it was started with to a file, each ended by a NUL character.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brivane::test {

class FakePrograms {
 public:
  std::string folder() const { return dir_.path().toStdString(); }

  // The program records its arguments, then ends with exit_code (a composer without a mail
  // program behind it ends with 3).
  void add(const std::string& name, int exit_code = 0) {
    const QString path = QDir(dir_.path()).filePath(QString::fromStdString(name));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + log(name) + ".part\"\n/bin/mv \"" +
                  log(name) + ".part\" \"" + log(name) + "\"\nexit " + std::to_string(exit_code) +
                  "\n")
                     .c_str());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // The arguments the program was last started with; waits up to five seconds for a start.
  std::vector<std::string> arguments(const std::string& name) const {
    for (int i = 0; i < 500 && !QFile::exists(QString::fromStdString(log(name))); ++i)
      QThread::msleep(10);
    std::ifstream in(log(name), std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
  }

 private:
  std::string log(const std::string& name) const { return folder() + "/" + name + ".args"; }
  QTemporaryDir dir_;
};

}  // namespace brivane::test
