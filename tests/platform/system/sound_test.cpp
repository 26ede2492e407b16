#include "platform/system/sound.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/system/fake_program.h"

namespace brivane {
namespace {

TEST(Sound, PlaysTheThemesSoundForPopAndIsSilentWithoutThemeOrPlayer) {
  QTemporaryDir data;
  ASSERT_TRUE(QDir(data.path()).mkpath("sounds/freedesktop/stereo"));
  const QString file = data.path() + "/sounds/freedesktop/stereo/message-new-instant.oga";
  QFile(file).open(QIODevice::WriteOnly);
  test::FakePrograms programs;
  programs.add("paplay");

  auto pop = Sound::named("Pop", "/nonexistent:" + data.path().toStdString(), programs.folder());
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->file(), file.toStdString());
  EXPECT_TRUE(pop->play());
  EXPECT_EQ(programs.arguments("paplay"), std::vector<std::string>{file.toStdString()});

  EXPECT_FALSE(Sound::named("Pop", "/nonexistent", programs.folder()));
  EXPECT_FALSE(Sound::named("Glass", data.path().toStdString(), programs.folder()));
  auto without_player = Sound::named("Pop", data.path().toStdString(), "/nonexistent");
  ASSERT_TRUE(without_player);
  EXPECT_FALSE(without_player->play());
}

}  // namespace
}  // namespace brivane
