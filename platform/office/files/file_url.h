#pragma once
// file_url: the file URL of an absolute path, every byte that is not plainly safe in a URL
// percent-encoded, so that "#", "?", "%", spaces and any other byte reach the office as part of
// the path.

#include <string>

namespace brivane {

std::string file_url(const std::string& absolute_path);

}  // namespace brivane
