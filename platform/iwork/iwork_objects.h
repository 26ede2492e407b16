#pragma once
// IworkObjects: every archived object of a document's object streams, found by its identifier,
// as references between objects name them. The uncompressed streams are kept here; the objects
// are views into them. A stream that cannot be uncompressed or split into objects (one in another
// compression, or damaged) is set aside and counted: documents hold streams their tables do not
// need, and only a reader that misses an object can tell whether the stream mattered.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/iwork_package.h"

namespace brivane {

class IworkObjects {
 public:
  // All the streams of the package together stay below this size.
  static constexpr std::size_t total_limit = 512u << 20;

  // Throws IworkError: unsupported when there are no streams (a document of the '09
  // generation) or they pass the size limit.
  // stop: called after each stream; it throws to end the reading.
  explicit IworkObjects(const IworkPackage& package, const std::function<void()>& stop = {});

  // nullptr when no object has the identifier.
  const IwaObject* find(std::uint64_t identifier) const;
  // The object, when it has the given type; nullptr otherwise.
  const IwaObject* find(std::uint64_t identifier, std::uint32_t type) const;
  const std::vector<IwaObject>& all() const { return objects_; }
  // How many streams were set aside as unreadable.
  std::size_t unreadable_streams() const { return unreadable_streams_; }

 private:
  std::vector<std::string> streams_;
  std::vector<IwaObject> objects_;
  std::unordered_map<std::uint64_t, std::size_t> by_identifier_;
  std::size_t unreadable_streams_ = 0;
};

}  // namespace brivane
