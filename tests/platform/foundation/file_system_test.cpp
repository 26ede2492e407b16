/*
 * Checks the path helpers in fs, partly as pure text work and partly against real files. Canonical
 * paths need the disk because links are followed, while name splitting and standardized_path are
 * tested on text alone. Tests that touch the disk build their own temporary folder with links,
 * files and package folders, then compare answers with paths under that folder.
 */
#include "platform/foundation/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

TEST(FileSystem, CanonicalPathResolvesLinksDotsAndSlashes) {
  TempDir tmp;
  // The temporary folder may itself lie behind a link, so its real path is taken first; otherwise
  // the expected results could differ from correct answers.
  const std::string root = std::filesystem::canonical(tmp.path()).string();
  tmp.mkdir("real/sub");
  std::filesystem::create_directory_symlink(root + "/real", root + "/link");
  // A relative target counts from the folder that holds the link, not from the working folder.
  std::filesystem::create_directory_symlink("real/sub", root + "/rel_link");
  std::filesystem::create_symlink(root + "/nowhere", root + "/dangling");
  const std::pair<std::string, std::string> cases[] = {
      {root + "/real/sub", root + "/real/sub"},
      {root + "/link/sub", root + "/real/sub"},
      {root + "/rel_link", root + "/real/sub"},
      {root + "/link/sub/..", root + "/real"},
      {root + "//real///sub/", root + "/real/sub"},
      {root + "/./real/./sub", root + "/real/sub"},
      {root + "/link/missing/../x", root + "/real/x"},  // parts that do not exist stay lexical
      {root + "/missing/a/../b", root + "/missing/b"},
      {root + "/dangling/x", root + "/nowhere/x"},
      {"/", "/"},
      {"//", "/"},
      {"/..", "/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(fs::canonical_path(in), out) << in;

  // The working folder belongs to the whole process, so it is saved here and put back for the
  // tests that follow.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(root + "/link");
  EXPECT_EQ(fs::canonical_path("sub/."), root + "/real/sub");
  EXPECT_EQ(fs::canonical_path("."), root + "/real");
  std::filesystem::current_path(old);
}

// Two links point at each other, so following them never reaches a file. Only a non-empty answer
// is required of canonical_path; its exact text is left open.
TEST(FileSystem, LinkLoopsEndWithoutHanging) {
  TempDir tmp;
  std::filesystem::create_symlink(tmp / "b", tmp / "a");
  std::filesystem::create_symlink(tmp / "a", tmp / "b");
  const std::string out = fs::canonical_path(tmp / "a");
  EXPECT_FALSE(out.empty());
  EXPECT_FALSE(fs::exists(tmp / "a"));
}

TEST(FileSystem, NamePieces) {
  // Trailing slashes are ignored, a leading dot does not start an extension, and only the part
  // after the last dot counts, with its case kept: "archive.tar.GZ" gives "GZ".
  const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
      // path, dirname, basename, extension
      {"/a/b.txt", "/a", "b.txt", "txt"},
      {"/a/b/", "/a", "b", ""},
      {"/a", "/", "a", ""},
      {"a", ".", "a", ""},
      {"/", "/", "/", ""},
      {"//a//b", "//a", "b", ""},
      {"/x/.hidden", "/x", ".hidden", ""},
      {"/x/archive.tar.GZ", "/x", "archive.tar.GZ", "GZ"},
      {"/x/Report 1.Pages/", "/x", "Report 1.Pages", "Pages"},
  };
  for (const auto& [path, dir, base, ext] : cases) {
    EXPECT_EQ(fs::dirname(path), dir) << path;
    EXPECT_EQ(fs::basename(path), base) << path;
    EXPECT_EQ(fs::extension(path), ext) << path;
  }
  // This works on the text: "b/.." cancels out, ".." at the root is dropped, and a leading ".." in
  // a relative path stays because nothing comes before it to cancel.
  EXPECT_EQ(fs::standardized_path("a/./b/../c/"), "a/c");
  EXPECT_EQ(fs::standardized_path("/../a"), "/a");
  EXPECT_EQ(fs::standardized_path("../a"), "../a");
}

TEST(FileSystem, ExistencePackagesAndTypeWords) {
  TempDir tmp;
  tmp.write("doc.docx");
  tmp.write("Report.pages/Index.zip");
  tmp.mkdir("plain.d");
  tmp.mkdir("Folder");
  std::filesystem::create_symlink(tmp / "gone", tmp / "dangling");
  EXPECT_TRUE(fs::exists(tmp / "doc.docx"));
  EXPECT_FALSE(fs::exists(tmp / "dangling"));  // follows the link
  EXPECT_TRUE(fs::is_symlink(tmp / "dangling"));
  EXPECT_FALSE(fs::exists(std::string(5000, 'a')));  // an error counts as absent
  EXPECT_TRUE(fs::is_package(tmp / "Report.pages"));
  // A dot in a folder's name is not enough to make it a package, and a plain file is not one
  // either.
  EXPECT_FALSE(fs::is_package(tmp / "plain.d"));
  EXPECT_FALSE(fs::is_package(tmp / "doc.docx"));
  EXPECT_EQ(fs::file_type_word(tmp / "doc.docx"), "docx");
  EXPECT_EQ(fs::file_type_word(tmp / "Report.pages"), "pages");
  EXPECT_EQ(fs::file_type_word(tmp / "Folder"), "");
  // The word depends on what is on disk: a missing path gives an empty word despite its ending.
  EXPECT_EQ(fs::file_type_word(tmp / "missing.docx"), "");
}
