#pragma once
// IworkObjects: every archived object of a document's object streams, found by its identifier,
// as references between objects name them. The uncompressed streams are kept here; the objects
// are views into them.

#include <cstddef>
#include <cstdint>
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

  // Throws IworkError: damaged when a stream is, unsupported when there are no streams (a
  // document of the '09 generation) or they pass the size limit.
  explicit IworkObjects(const IworkPackage& package);

  // nullptr when no object has the identifier.
  const IwaObject* find(std::uint64_t identifier) const;
  // The object, when it has the given type; nullptr otherwise.
  const IwaObject* find(std::uint64_t identifier, std::uint32_t type) const;
  const std::vector<IwaObject>& all() const { return objects_; }

 private:
  std::vector<std::string> streams_;
  std::vector<IwaObject> objects_;
  std::unordered_map<std::uint64_t, std::size_t> by_identifier_;
};

}  // namespace brivane
