#pragma once
// OfficeDocument: one document loaded in the office. What the office said about it on loading is
// kept here, so asking costs no further call.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace brivane {

class OfficeDocument {
 public:
  struct Handle;  // the office's component, known only where UNO is

  OfficeDocument(std::unique_ptr<Handle> handle, std::vector<std::string> services,
                 std::string filter);
  ~OfficeDocument();
  OfficeDocument(const OfficeDocument&) = delete;
  OfficeDocument& operator=(const OfficeDocument&) = delete;

  bool supports(const std::string& service) const {
    return std::find(services_.begin(), services_.end(), service) != services_.end();
  }
  // The import filter the office used.
  const std::string& filter() const { return filter_; }
  Handle& handle() { return *handle_; }

 private:
  std::unique_ptr<Handle> handle_;
  std::vector<std::string> services_;
  std::string filter_;
};

}  // namespace brivane
