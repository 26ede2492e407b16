#pragma once
// PackageArchive: a package document (a folder such as "Report.pages/") packed into one zip file,
// which is the form the office's iWork import reads. The archive is made with the zip program in
// a staging folder of the office's session and removed with it.

#include <chrono>
#include <functional>
#include <string>

namespace brivane {

class PackageArchive {
 public:
  // Throws ScriptFailure when the folder cannot be packed within time_limit; waiting is called
  // while the caller waits for the zip program.
  PackageArchive(const std::string& package, const std::string& staging_folder,
                 std::chrono::milliseconds time_limit, const std::function<void()>& waiting);
  ~PackageArchive();
  PackageArchive(const PackageArchive&) = delete;
  PackageArchive& operator=(const PackageArchive&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace brivane
