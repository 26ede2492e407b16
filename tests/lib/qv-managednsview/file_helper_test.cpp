/*
 * Round-trips text and plain values through real files in a TempDir made for each test, then
 * checks that paths which cannot be read or written raise Error.
 */
#include "lib/qv-managednsview/module/qv_file_helper_module.h"

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

TEST(QVFileHelperModule, ReadsAndWritesWholeFilesAsUtf8WhateverTheEncodingName) {
  TempDir tmp;
  EXPECT_EQ(QVFileHelperModule::read_file(tmp.write("empty.txt", "")), "");
  // The old content is longer than what replaces it, so a write that did not truncate would leave
  // a visible tail.
  const std::string path = tmp.write("notes.txt", "old content that is longer");
  for (const char* encoding : {"UTF-8", "ISO-8859-1", "no such encoding"}) {
    QVFileHelperModule::write_to_file(path, "Größe ✓", encoding);
    EXPECT_EQ(QVFileHelperModule::read_file(path, encoding), "Größe ✓");
  }
  QVFileHelperModule::write_file(path, 42, "UTF-8");
  EXPECT_EQ(QVFileHelperModule::read_file(path), "42");
  // Values that are not strings are written in their text form: 42 as two digits, this list as [1,
  // "a"].
  QVFileHelperModule::write_to_file(path, make_list({1, "a"}));
  EXPECT_EQ(QVFileHelperModule::read_file(path), R"([1, "a"])");
  QVFileHelperModule::write_to_file(tmp / "new.txt", "made");
  EXPECT_EQ(QVFileHelperModule::read_file(tmp / "new.txt"), "made");
}

TEST(QVFileHelperModule, FailsWithTheSystemsReason) {
  TempDir tmp;
  try {
    QVFileHelperModule::read_file(tmp / "missing.txt");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "No such file or directory - " + (tmp / "missing.txt"));
  }
  // A missing parent folder is not created on the way, and a folder cannot be read as a file.
  EXPECT_THROW(QVFileHelperModule::write_to_file(tmp / "no/folder/x.txt", "x"), Error);
  EXPECT_THROW(QVFileHelperModule::read_file(tmp.path()), Error);
}
