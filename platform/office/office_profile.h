#pragma once
// OfficeProfile: the private folder of one office: a user profile copied from a template, and
// room for staging files. The template is made once per office program (in the cache folder)
// by letting the office set up a profile and quit; copying it is much faster than letting every
// office make its own. The folder is removed with the profile.

#include <string>

#include "platform/office/office_environment.h"

namespace brivane {

class OfficeProfile {
 public:
  // Throws OfficeFailure (start_failed) when no template can be made or copied.
  OfficeProfile(const OfficeEnvironment& environment, const std::string& executable);
  ~OfficeProfile();
  OfficeProfile(const OfficeProfile&) = delete;
  OfficeProfile& operator=(const OfficeProfile&) = delete;

  // The private folder; the profile is its "profile" subfolder.
  const std::string& folder() const { return folder_; }
  std::string profile_folder() const { return folder_ + "/profile"; }

  // The template folder for an office program (made when missing).
  static std::string template_for(const OfficeEnvironment& environment,
                                  const std::string& executable);

 private:
  std::string folder_;
};

}  // namespace brivane
