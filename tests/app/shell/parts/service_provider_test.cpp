#include "app/brivane_system_service_provider.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/shell/parts/shell_test_support.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/error.h"
#include "platform/system/fake_program.h"
#include "platform/system/services_client.h"

namespace brivane {
namespace {

// The desktop's sound theme and player, both stand-ins, for the length of a test.
class FakeDesktopSound {
 public:
  FakeDesktopSound() : old_path_(qgetenv("PATH")), old_data_(qgetenv("XDG_DATA_DIRS")) {
    QDir(data_.path()).mkpath("sounds/freedesktop/stereo");
    QFile(data_.path() + "/sounds/freedesktop/stereo/message-new-instant.oga")
        .open(QIODevice::WriteOnly);
    programs.add("paplay");
    qputenv("PATH", QByteArray::fromStdString(programs.folder()));
    qputenv("XDG_DATA_DIRS", data_.path().toUtf8());
  }
  ~FakeDesktopSound() {
    qputenv("PATH", old_path_);
    qputenv("XDG_DATA_DIRS", old_data_);
  }
  test::FakePrograms programs;

 private:
  QTemporaryDir data_;
  QByteArray old_path_, old_data_;
};

TEST(ServiceProvider, AddsFilesToTheFirstPageAsADropAndSoundsPop) {
  test::FakeDelegate delegate;
  FakeDesktopSound sound;
  BrivaneSystemServiceProvider provider;
  provider.convert_file({"/tmp/a.pages", "/tmp/a.pages"});  // no filtering: twice is twice
  EXPECT_EQ(delegate.window->first->table->drops,
            (std::vector<std::vector<std::string>>{{"/tmp/a.pages", "/tmp/a.pages"}}));
  EXPECT_EQ(sound.programs.arguments("paplay").size(), 1u);
}

TEST(ServiceProvider, RefusesWhileAnotherPageShowsAndAddsNothing) {
  test::FakeDelegate delegate;
  delegate.window->first_shows = false;
  BrivaneSystemServiceProvider provider;
  try {
    provider.convert_file({"/tmp/a.pages"});
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), QVLocalizationModule::loc_str("services_first_page_only"));
  }
  EXPECT_TRUE(delegate.window->first->table->drops.empty());
}

}  // namespace
}  // namespace brivane
