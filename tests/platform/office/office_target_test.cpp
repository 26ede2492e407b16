// Trouble in the target folder: what the user reads when the office cannot write, and what is
// left in the folder afterwards.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"

namespace brivane {
namespace {

using testing::document_lines;
using testing::OfficeSandbox;
using testing::tell_block;

// A small file system of its own, so that a full disk is real; mounting needs the right to.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool is_mounted() const { return mounted_; }
  // Leaves only a few blocks free.
  void fill() const {
    struct statvfs info {};
    statvfs(folder_.c_str(), &info);
    const auto free_bytes = info.f_bavail * info.f_frsize;
    std::ofstream(folder_ + "/filler", std::ios::binary)
        << std::string(free_bytes - 2 * info.f_frsize, 'x');
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(OfficeTargets, AFullDiskIsReportedInPlainWordsNamingTheUsersFile) {
  OfficeSandbox box;
  const auto folder = box.dir().mkdir("out/full");
  SmallDisk disk(folder, 512 * 1024);
  if (!disk.is_mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  disk.fill();
  const auto script = tell_block(
      "Keynote.app", document_lines(box.sample("iwork/keynote5-file.key"),
                                    {{folder + "/slides.pdf", "PDF"},
                                     {folder + "/slides.pptx", "Microsoft PowerPoint"}}));
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(script);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto* name : {"slides.pdf", "slides.pptx"}) {
    const auto& error = errors[name == std::string("slides.pdf") ? 0 : 1];
    EXPECT_EQ(error.number, script_error_command_failed);
    EXPECT_EQ(error.brief_message,
              "Can't export to \"" + folder + "/" + name + "\": the disk is full.");
  }
  EXPECT_EQ(testing::file_names_in(folder), std::vector<std::string>{"filler"});
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
