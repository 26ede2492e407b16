// A whole run whose documents are shared out over several offices: what the user sees is what
// one office gives, but for the time.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/converter/conversion_controller.h"
#include "app/converter/conversion_log.h"
#include "app/converter/converter_config.h"
#include "app/converter/engine/engine_support.h"
#include "app/converter/target_formats.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/office/office_script_executor.h"
#include "support/temp_dir.h"

using namespace brivane;
using namespace brivane::testing;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  std::string log;
  std::vector<std::string> progress;
  std::set<std::string> outputs;
};

// The log names the error view by its address, which differs from run to run whatever the
// offices did.
std::string without_addresses(const std::string& log) {
  return std::regex_replace(log, std::regex("0x[0-9a-f]+"), "0x?");
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The application's services with a real office of that many offices.
class OfficeServices : public FakeServices {
 public:
  OfficeServices(const std::string& temp_folder, std::size_t offices) {
    OfficeSettings settings;
    settings.cache_folder = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/office-cache/brivane";
    settings.temp_folder = temp_folder;
    settings.offices = offices;
    office = std::make_shared<OfficeScriptExecutor>(settings);
  }
  std::shared_ptr<ScriptExecutor> script_executor() override { return office; }
  std::shared_ptr<OfficeScriptExecutor> office;
};

RunResult convert(const std::string& root, std::size_t offices, const ListRef& sources) {
  OfficeServices services(root + "/tmp", offices);
  ConversionController controller(services);
  RecordingProgress progress;
  controller.set_progress_bar_controller(&progress);
  auto config = std::make_shared<ConverterConfig>();
  config->set("trg_dir", root + "/out");
  config->set("export_formats", Value(make_list({TargetFormats::PDF_TARGET_FORMAT})));
  config->set("src_files", Value(sources));
  ::testing::internal::CaptureStdout();
  controller.convert_fileobjects(config);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(services.office->offices_started(), offices);
  EXPECT_TRUE(fs::is_empty(root + "/tmp"));
  return {without_addresses(controller.logger()->to_s()), progress.events, names_in(root + "/out")};
}

}  // namespace

// Many sources of one name into one folder: the plan numbers their targets, so offices working
// at once never race for a name; a document the office cannot read fails alike either way.
TEST(SharedOfficesRun, GivesTheSameLogProgressAndOutputsAsOneOffice) {
  TempDir tmp;
  const std::string root = fs::canonical(tmp.path()).string();
  fs::create_directories(root + "/out");
  fs::create_directories(root + "/tmp");
  auto sources = make_list();
  constexpr int same_named = 12;
  for (int i = 0; i < same_named; ++i) {
    const auto folder = root + "/in/" + std::to_string(i);
    fs::create_directories(folder);
    fs::copy_file(
        std::string(BRIVANE_SAMPLES_DIR) + (i % 2 ? "/office/memo.docx" : "/office/sample.docx"),
        folder + "/memo.docx");
    sources->push_back(Value(QVFileDataObject::create(folder + "/memo.docx")));
  }
  tmp.write("in/plain.docx", "only text, not a document\n");
  sources->push_back(Value(QVFileDataObject::create(root + "/in/plain.docx")));

  const auto one = convert(root, 1, sources);
  fs::rename(root + "/out", root + "/out-of-one");
  fs::create_directories(root + "/out");
  const auto three = convert(root, 3, sources);

  EXPECT_EQ(three.log, one.log);
  EXPECT_EQ(three.progress, one.progress);
  EXPECT_FALSE(one.progress.empty());
  EXPECT_EQ(three.outputs, one.outputs);
  EXPECT_NE(one.log.find("plain.docx"), std::string::npos) << one.log;
  std::set<std::string> expected{"memo.pdf"};
  for (int i = 1; i < same_named; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "memo %02d.pdf", i);
    expected.insert(name);
  }
  EXPECT_EQ(three.outputs, expected);
  for (const auto& name : three.outputs) {
    EXPECT_EQ(read_file(root + "/out/" + name).substr(0, 5), "%PDF-") << name;
  }
}
