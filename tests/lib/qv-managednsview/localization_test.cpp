/*
 * Checks loc_str in its two steps: the key is looked up among the texts, then the result, or the
 * key itself when no text exists, is used as a format for the remaining arguments.
 */
#include "lib/qv-managednsview/module/qv_localization_module.h"

#include <gtest/gtest.h>

using namespace brivane;

namespace {

// Calls loc_str unqualified from a const member, so the inherited route is tested next to the
// static one.
class Labelled : public QVLocalizationModule {
 public:
  std::string title() const { return loc_str("About %@", "Brivane"); }
};

}  // namespace

TEST(LocStr, AMissingKeyIsItsOwnFormat) {
  EXPECT_EQ(QVLocalizationModule::loc_str("About %@", "Brivane"), "About Brivane");
  // Arguments beyond the format's single placeholder are dropped.
  EXPECT_EQ(QVLocalizationModule::loc_str("About %@", "Brivane", "ignored", 3), "About Brivane");
  EXPECT_EQ(QVLocalizationModule::loc_str("100%% done"), "100% done");
  EXPECT_EQ(QVLocalizationModule::loc_str("%@ files", 12), "12 files");
  // Nil fills a placeholder as "(null)", and booleans print as 1 and 0.
  EXPECT_EQ(QVLocalizationModule::loc_str("%@", Value()), "(null)");
  EXPECT_EQ(QVLocalizationModule::loc_str("%@ %@", true, false), "1 0");
  EXPECT_EQ(QVLocalizationModule::loc_str(""), "");
  EXPECT_EQ(Labelled().title(), QVLocalizationModule::loc_str("About %@", "Brivane"));
}

TEST(LocStr, ShortKeysReadAsEnglishTexts) {
  // Every short key that reaches the user has a text of its own; none shows its key.
  for (const char* key :
       {"copy_complete", "trg_dir", "rebuild_structure", "copy_nonconvertible_files",
        "convert_warning", "report_error_warning", "conversion_finished", "report_error",
        "open_target_folder", "progress_bar", "use_other_target", "confirm_overwrite",
        "app_paths_heading", "app_path_pages", "app_path_numbers", "app_path_keynote"}) {
    const std::string text = QVLocalizationModule::loc_str(key);
    // An unknown key comes back unchanged, so a differing result proves that a text was found.
    EXPECT_NE(text, key);
    EXPECT_EQ(text.find('_'), std::string::npos) << key << ": " << text;
  }
  // The placeholder belongs to the key that is looked up; "Pages" goes into the text found.
  EXPECT_EQ(QVLocalizationModule::loc_str("conversion_step_begin %@", "Pages"),
            "Converting documents with Pages…");
  EXPECT_EQ(QVLocalizationModule::loc_str("trg_dir"), "Target folder");
  EXPECT_EQ(QVLocalizationModule::loc_str("Folder"), "Folder");
  EXPECT_EQ(QVLocalizationModule::loc_str("Drag files here!"), "Drag files here!");
}
