// The settings over the real file list: the data source's own root list becomes src_files and
// the configuration text shows the real absolute paths.

#include <gtest/gtest.h>

#include "app/converter/config_change_module.h"
#include "app/converter/converter_config.h"
#include "app/converter/root_file_list_source.h"
#include "app/views/file_table_view/qv_file_table_data_source.h"
#include "platform/foundation/file_system.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

namespace {

class TableOverDataSource : public Object, public RootFileListSource, public ConfigChangeModule {
  BRIVANE_CLASS_NAME(TableOverDataSource)
 public:
  ListRef root_files() override { return source.data(); }
  void add_root_files(const Value& paths) {
    source.add_root_files(paths);
    post_config_changed();
  }
  QVFileTableDataSource source;
};

}  // namespace

TEST(ConverterConfigOverFileList, FollowsAdditionsDeletionsAndClearing) {
  TempDir tmp;
  // As the file list shows them: absolute, links resolved.
  const std::string report = fs::canonical_path(tmp.write("in/report.pages", "x"));
  const std::string folder = fs::canonical_path(tmp.mkdir("in/slides"));
  ConverterConfig config;
  TableOverDataSource table;
  table.add_root_files(make_list({report, folder}));
  ASSERT_TRUE(config["src_files"]->value().is_identical(Value(table.source.data())));
  EXPECT_EQ(config["src_files"]->to_s(), "[\n\t\t'" + report + "'\n\t\t'" + folder + "''\n\t]>");

  table.source.delete_file(table.source.data()->at(0));
  EXPECT_EQ(config["src_files"]->to_s(), "[\n\t\t'" + folder + "''\n\t]>");
  table.source.clear_files();
  EXPECT_EQ(config["src_files"]->to_s(), "['\n\t]>");
}
