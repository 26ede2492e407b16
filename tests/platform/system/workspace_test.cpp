#include "platform/system/workspace.h"

#include <gtest/gtest.h>

#include "platform/system/fake_program.h"

namespace brivane {
namespace {

TEST(Workspace, ShowsAFolderByItsFileUri) {
  test::FakePrograms programs;
  programs.add("xdg-open");
  EXPECT_TRUE(Workspace(programs.folder()).open_folder("/tmp/out dir/-n"));
  EXPECT_EQ(programs.arguments("xdg-open"), std::vector<std::string>{"file:///tmp/out%20dir/-n"});
  EXPECT_FALSE(Workspace("/nonexistent").open_folder("/tmp"));
}

}  // namespace
}  // namespace brivane
