// One whole run through the office: sample documents dropped, converted, copied and logged.

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/converter/conversion_controller.h"
#include "app/converter/conversion_log.h"
#include "app/converter/converter_config.h"
#include "app/converter/engine/engine_support.h"
#include "app/converter/target_formats.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/office/office_script_executor.h"

using namespace brivane;
using namespace brivane::testing;

namespace {

class OfficeServices : public FakeServices {
 public:
  explicit OfficeServices(const std::string& temp_folder) {
    OfficeSettings settings;
    settings.cache_folder = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/office-cache/brivane";
    settings.temp_folder = temp_folder;
    office = std::make_shared<OfficeScriptExecutor>(settings);
  }
  std::shared_ptr<ScriptExecutor> script_executor() override { return office; }
  std::shared_ptr<OfficeScriptExecutor> office;
};

}  // namespace

TEST(EngineWithOffice, ConvertsCopiesAndLogsARealDrop) {
  TempDir tmp;
  const std::string root = std::filesystem::canonical(tmp.path()).string();
  namespace stdfs = std::filesystem;
  stdfs::create_directories(root + "/in/Folder");
  stdfs::create_directories(root + "/out");
  stdfs::create_directories(root + "/tmp");
  stdfs::copy(std::string(BRIVANE_SAMPLES_DIR) + "/iwork/pages5-package.pages",
              root + "/in/Folder/Report.pages", stdfs::copy_options::recursive);
  stdfs::copy_file(std::string(BRIVANE_SAMPLES_DIR) + "/office/memo.docx", root + "/in/memo.docx");
  tmp.write("in/Folder/notes.txt", "notes");

  OfficeServices services(root + "/tmp");
  ConversionController controller(services);
  auto config = std::make_shared<ConverterConfig>();
  config->set("trg_dir", root + "/out");
  config->set("copy_nonconvertible_files", 1);
  config->set("export_formats", Value(make_list({TargetFormats::MSOFFICE_TARGET_FORMAT,
                                                 TargetFormats::PDF_TARGET_FORMAT,
                                                 TargetFormats::IWORK_TARGET_FORMAT})));
  config->set("src_files",
              Value(make_list({Value(QVFileDataObject::create(root + "/in/Folder")),
                               Value(QVFileDataObject::create(root + "/in/memo.docx"))})));
  ::testing::internal::CaptureStdout();
  controller.convert_fileobjects(config);
  ::testing::internal::GetCapturedStdout();

  for (const auto* name : {"Report.docx", "memo.docx"})
    EXPECT_EQ(read_file(root + "/out/" + name).substr(0, 2), "PK") << name;
  for (const auto* name : {"Report.pdf", "memo.pdf"})
    EXPECT_EQ(read_file(root + "/out/" + name).substr(0, 5), "%PDF-") << name;
  EXPECT_EQ(read_file(root + "/out/memo.docx"),
            read_file(root + "/in/memo.docx"));  // a Word target of Word: copied
  EXPECT_EQ(read_file(root + "/out/Report.pages/Index.zip"),
            read_file(root + "/in/Folder/Report.pages/Index.zip"));
  EXPECT_EQ(read_file(root + "/out/notes.txt"), "notes");
  EXPECT_FALSE(stdfs::exists(root + "/out/memo.pages"));  // no office writes iWork documents

  // That one target fails; the run still ends on the completion page with the failure logged.
  const auto& log = *controller.logger();
  ASSERT_TRUE(log.error().is_record());
  EXPECT_NE(log.to_s().find(root + "/out/memo.pages"), std::string::npos);
  EXPECT_TRUE(log.failed_jobs().empty());
  EXPECT_EQ(services.assistant.step, 4);
  EXPECT_TRUE(stdfs::is_empty(root + "/tmp"));
}
