#pragma once
// UpdateFeed: the list of released versions that the update check reads: an RSS 2.0 document
// whose items each name one release,
//   <rss version="2.0"><channel>
//     <item><title>Brivane 0.2.0</title><version>0.2.0</version>
//           <link>https://…/release-notes</link></item>
//   </channel></rss>
// Only the version and the link are read; an item without a version of digits and points
// ("1.2.10") is skipped. A link is kept only when it is an https address with a host (in its
// encoded form, so it reads as what it opens); any other is dropped: the feed's text is shown
// to the user and must not point them to an insecure or disguised page.

#include <optional>
#include <string>
#include <vector>

namespace brivane {

struct Release {
  std::string version;
  std::string title;
  std::string link;
};

class UpdateFeed {
 public:
  // Throws Error when the text is no well-formed feed.
  static UpdateFeed parse(const std::string& xml);

  const std::vector<Release>& releases() const { return releases_; }
  // The release with the highest version, if any.
  std::optional<Release> latest() const;

  static bool is_version(const std::string& text);
  // The https address in its fully encoded form; "" for anything else.
  static std::string release_page(const std::string& link);
  // <0, 0, >0 as a is lower than, equal to or higher than b, part by part as numbers ("1.10" is
  // above "1.9"; "1.2" equals "1.2.0").
  static int compare_versions(const std::string& a, const std::string& b);

 private:
  std::vector<Release> releases_;
};

}  // namespace brivane
