#include "platform/office/files/package_archive.h"

#include <atomic>
#include <filesystem>

#include "platform/office/process/process_group.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

PackageArchive::PackageArchive(const std::string& package, const std::string& staging_folder,
                               std::chrono::milliseconds time_limit,
                               const std::function<void()>& waiting) {
  static std::atomic<unsigned> counter{0};
  // The archive keeps the package's extension: nothing but the forced filter decides its kind.
  auto extension = std::filesystem::path(package).extension().string();
  path_ = staging_folder + "/package-" + std::to_string(++counter) + extension;
  const auto failure = [&](const std::string& reason) {
    std::error_code error;
    std::filesystem::remove(path_, error);
    return ScriptFailure(script_error_command_failed,
                         "Can't open \"" + package + "\": " + reason + ".");
  };
  // Run inside the package, so entries are named relative to it and no name of the package can
  // be taken for an option; symbolic links are stored as links, never followed out of it.
  const auto log = path_ + ".log";
  std::error_code ignored;
  try {
    ProcessGroup zip({"zip", "-q", "-r", "-X", "-y", path_, "."}, {.working_folder = package,
                                                                   .output_path = log,
                                                                   .search_path = true,
                                                                   .temp_folder = {},
                                                                   .variables = {}});
    if (!zip.wait(time_limit, waiting)) {
      zip.kill();
      std::filesystem::remove(log, ignored);
      throw failure("packing the package folder took too long");
    }
    std::filesystem::remove(log, ignored);
    if (zip.exit_status() != 0) {
      throw failure("its folder could not be packed (zip status " +
                    std::to_string(zip.exit_status().value_or(-1)) + ")");
    }
  } catch (const ScriptFailure&) {
    throw;
  } catch (const std::exception& error) {
    throw failure(error.what());
  }
}

PackageArchive::~PackageArchive() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace brivane
