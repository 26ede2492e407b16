/*
 * Checks that an item is written in a private folder next to its final path and appears there only
 * on commit, never over something already present. The constructor makes the folder, the caller
 * writes to path(), commit() moves the item, and the end of the object's life removes the folder,
 * committed or not. Folders left by ended processes are cleared by remove_abandoned, which reads
 * the process id in their names. The cases run over both plain files and package folders.
 */
#include "platform/foundation/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "support/unprivileged.h"

using namespace brivane;
using brivane::testing::read_file;
using brivane::testing::run_unprivileged;
using brivane::testing::TempDir;

namespace {

namespace stdfs = std::filesystem;

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Directory order is unspecified, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The message of the StagedFileError that action throws ("" when it throws none).
template <typename Action>
std::string staging_error(Action action) {
  // Other exception types are let through, so they fail the test instead of passing for a staging
  // message.
  try {
    action();
  } catch (const StagedFileError& e) {
    return e.what();
  }
  return "";
}

// Writes a file, or a small package folder, at path.
void write_item(const std::string& path, bool is_folder, const std::string& content) {
  if (is_folder) {
    stdfs::create_directory(path);
    std::ofstream(path + "/Index.xml") << content;
  } else {
    std::ofstream(path) << content;
  }
}

std::string content_of(const std::string& path, bool is_folder) {
  return read_file(is_folder ? path + "/Index.xml" : path);
}

}  // namespace

TEST(StagedFile, CommitsFilesAndPackagesUnderAnyLegalNameAndLeavesNothingElse) {
  TempDir tmp;
  const std::string long_name = std::string(250, 'n') + ".pdf";  // 254 bytes
  // The names include the longest a Linux file system usually takes, 255 bytes, so staging cannot
  // add a prefix or suffix to the item's own name. Others hold a byte that is not valid UTF-8 or
  // begin like a command option.
  const struct {
    std::string name;
    bool is_folder;
  } cases[] = {{"Report.pdf", false}, {long_name, false}, {"caf\xE9 .docx", false},
               {"Deck.key", true},    {"-n", false},      {std::string(255, 'p'), true}};
  for (const auto& c : cases) {
    const std::string final_path = tmp / c.name;
    {
      StagedFile staged(final_path);
      EXPECT_EQ(stdfs::path(staged.path()).parent_path(), staged.folder());
      EXPECT_EQ(stdfs::path(staged.folder()).parent_path(), tmp.path());
      // The folder name is ".brivane-", the process id padded with zeros to ten digits, and "-".
      // For id 1234 it starts ".brivane-0000001234-".
      EXPECT_EQ(stdfs::path(staged.folder())
                    .filename()
                    .string()
                    .rfind(".brivane-" + std::string(10 - std::to_string(::getpid()).size(), '0') +
                               std::to_string(::getpid()) + "-",
                           0),
                0u);
      struct stat info {};
      ASSERT_EQ(::stat(staged.folder().c_str(), &info), 0);
      // Only the owner may enter the folder, so other users cannot see the unfinished item.
      EXPECT_EQ(info.st_mode & 0777, 0700u);
      write_item(staged.path(), c.is_folder, "content");
      EXPECT_FALSE(stdfs::exists(final_path)) << "nothing under the final name before commit";
      staged.commit();
      EXPECT_TRUE(staged.is_committed());
    }
    EXPECT_EQ(content_of(final_path, c.is_folder), "content") << c.name.size();
    // Earlier results stay in place, so after the n-th case exactly n names must be there; one
    // more would be a leftover staging folder.
    EXPECT_EQ(names_in(tmp.path()).size(), static_cast<std::size_t>(&c - cases + 1))
        << "the private folder is removed";
  }
}

TEST(StagedFile, NeverReplacesWhatStandsAtTheFinalPath) {
  TempDir tmp;
  // Already there when staging starts: refused at once, nothing is made.
  tmp.write("file.pdf", "old");
  tmp.mkdir("folder.pdf");
  // The link's target does not exist, yet the name is taken. A check that follows links would miss
  // it.
  stdfs::create_symlink(tmp / "nowhere", tmp / "dangling.pdf");
  for (const char* name : {"file.pdf", "folder.pdf", "dangling.pdf"})
    EXPECT_EQ(staging_error([&] { StagedFile staged(tmp / name); }), "target exists") << name;
  EXPECT_EQ(names_in(tmp.path()),
            (std::vector<std::string>{"dangling.pdf", "file.pdf", "folder.pdf"}));

  // Appearing while the item is written: the commit fails, the newcomer stays as it was, with the
  // no-replace rename and with the fallback of file systems that lack it.
  for (const bool use_fallback : {false, true}) {
    // Files and folders are mixed in every pairing because a plain rename treats them differently:
    // it may replace a file with a file, or an empty folder with a folder.
    for (const bool item_is_folder : {false, true}) {
      for (const bool newcomer_is_folder : {false, true}) {
        TempDir out;
        const std::string final_path = out / "late.pages";
        const std::string trace = std::to_string(use_fallback) + std::to_string(item_is_folder) +
                                  std::to_string(newcomer_is_folder);
        {
          StagedFile staged(final_path);
          write_item(staged.path(), item_is_folder, "mine");
          // The newcomer must be written after the StagedFile is made; before that, the
          // constructor itself would refuse.
          write_item(final_path, newcomer_is_folder, "theirs");
          // Calling the static function directly lets the test choose the fallback, which commit()
          // offers no way to ask for.
          const std::string error = staging_error(
              [&] { StagedFile::rename_without_replace(staged.path(), final_path, use_fallback); });
          EXPECT_EQ(error, "target exists") << trace;
          if (!use_fallback) {
            EXPECT_EQ(staging_error([&] { staged.commit(); }), "target exists");
          }
          EXPECT_FALSE(staged.is_committed());
        }
        // Read after the block has ended, so this also shows that cleaning up the staged item
        // leaves the newcomer alone.
        EXPECT_EQ(content_of(final_path, newcomer_is_folder), "theirs") << trace;
        EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"late.pages"}) << trace;
      }
    }
  }
}

TEST(StagedFile, FallbackRenameMovesFilesAndFolders) {
  TempDir tmp;
  for (const bool is_folder : {false, true}) {
    const std::string from = tmp / (is_folder ? "from.key" : "from.pdf");
    const std::string to = tmp / (is_folder ? "to.key" : "to.pdf");
    write_item(from, is_folder, "moved");
    // The last argument forces the fallback even where the file system supports the no-replace
    // rename.
    StagedFile::rename_without_replace(from, to, true);
    EXPECT_FALSE(stdfs::exists(from));
    EXPECT_EQ(content_of(to, is_folder), "moved");
  }
}

TEST(StagedFile, RemovesEverythingWhenNotCommittedAndReportsUnwritableFolders) {
  TempDir tmp;
  tmp.mkdir("locked");
  ::chmod((tmp / "locked").c_str(), 0555);
  // Root passes over permission bits, so under root the read-only folders here would prove
  // nothing.
  run_unprivileged(tmp.path(), [&] {
    {
      StagedFile staged(tmp / "Deck.key");
      write_item(staged.path(), true, "partial");
      stdfs::create_directory(staged.path() + "/Data");
      std::ofstream(staged.path() + "/Data/image.png") << "png";
      // A stray file beside the item must go as well, since the whole private folder is removed
      // and not just the item.
      std::ofstream(staged.folder() + "/office.lock") << "lock";
      ::chmod((staged.path() + "/Data").c_str(), 0555);  // a read-only folder copied from a source
    }
    // Entries in a read-only folder cannot be deleted by an ordinary user, so the clean-up has to
    // restore write permission on Data before it can empty it.
    EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"locked"});

    // The messages are the system's own error texts, for a folder without write permission, a
    // missing folder and an empty path.
    EXPECT_EQ(staging_error([&] { StagedFile staged(tmp / "locked/a.pdf"); }), "Permission denied");
    EXPECT_EQ(staging_error([&] { StagedFile staged(tmp / "missing/a.pdf"); }),
              "No such file or directory");
    EXPECT_EQ(staging_error([&] { StagedFile staged(""); }), "Invalid argument");
  });
}

TEST(StagedFile, RemoveAbandonedClearsOnlyTheFoldersOfProcessesThatAreGone) {
  TempDir tmp;
  const pid_t child = ::fork();
  // _exit ends the child at once, without running the exit handlers it shares with the test
  // program.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // the child is gone: its id names no process now
  // Builds names in the form StagedFile uses, with the process id padded to ten digits.
  auto name_for = [](long pid, const char* tail) {
    char text[64];
    std::snprintf(text, sizeof text, ".brivane-%010ld-%s", pid, tail);
    return std::string(text);
  };
  const std::string dead = name_for(child, "AbC123");
  const std::string alive = name_for(::getpid(), "XyZ789");
  // The name fits and its process is gone, but it is a file, and only folders may be removed.
  const std::string dead_but_a_file = name_for(child, "file00");
  const std::string not_ours = ".brivane-notapid-AbC123";
  tmp.write(dead + "/item/Data/x", "left over");
  ::chmod((tmp / (dead + "/item/Data")).c_str(), 0555);
  tmp.write(alive + "/item", "in use");
  tmp.write(dead_but_a_file, "a user's file");
  tmp.write(not_ours + "/keep", "keep");
  StagedFile live(tmp / "current.pdf");
  const std::string live_folder = stdfs::path(live.folder()).filename();

  StagedFile::remove_abandoned(tmp.path());
  StagedFile::remove_abandoned(tmp / "missing");  // no folder: nothing to do, no error

  // Only the dead process's folder is gone, read-only subfolder included. The two folders carrying
  // this process's id stay, as does the one whose name holds no id.
  std::vector<std::string> expected = {alive, dead_but_a_file, not_ours, live_folder};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(tmp.path()), expected);
}
