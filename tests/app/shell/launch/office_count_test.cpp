// The window's runs share their documents out over the machine's offices, and the user's
// max_offices default can only lower that number.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/app_delegate.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/user_defaults.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_settings.h"

namespace brivane {
namespace {

TEST(AppDelegateOffices, TheUsersMaxOfficesDefaultLowersTheOfficesOfTheRuns) {
  const auto key = Bundle::main().identifier() + ".max_offices";
  const auto machine = OfficeSettings::offices_for_machine();
  struct Case {
    Value max_offices;
    std::size_t offices;
  };
  for (const auto& c :
       {Case{Value(), machine}, Case{Value(1LL), 1},
        Case{Value(2LL), std::min<std::size_t>(machine, 2)}, Case{Value(0LL), machine},
        Case{Value(-3LL), machine}, Case{Value(1000LL), machine}}) {
    UserDefaults::standard().set_object(key, c.max_offices);
    AppDelegate delegate;
    const auto executor =
        std::dynamic_pointer_cast<OfficeScriptExecutor>(delegate.script_executor());
    ASSERT_TRUE(executor);
    EXPECT_EQ(executor->environment().settings().offices, c.offices) << c.max_offices.int_or(0);
  }
  UserDefaults::standard().remove_object(key);
}

}  // namespace
}  // namespace brivane
