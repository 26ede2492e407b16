#include "platform/iwork/iwork_objects.h"

#include "platform/iwork/iwork_error.h"

namespace brivane {

IworkObjects::IworkObjects(const IworkPackage& package, const std::function<void()>& stop) {
  const auto streams = package.streams();
  if (streams.names.empty()) {
    throw IworkError::unsupported("it holds no object streams");
  }
  std::size_t total = 0;
  // Reserved once, so the strings never move and the objects' views into them stay valid.
  streams_.reserve(streams.names.size());
  for (const auto& name : streams.names) {
    if (stop) stop();
    std::vector<IwaObject> objects;
    const auto kept = streams_.size();
    try {
      streams_.push_back(iwa_uncompress(streams.read(name), total_limit - total, stop));
      objects = iwa_objects(streams_.back(), stop);
    } catch (const IworkError& error) {
      // Too large stays a refusal: the bound holds whatever the stream is for.
      if (!error.is_damaged()) throw;
      streams_.resize(kept);
      ++unreadable_streams_;
      continue;
    }
    total += streams_.back().size();
    for (const auto& object : objects) {
      // An identifier seen twice keeps its first object, so every reference to it finds the
      // same one.
      if (by_identifier_.emplace(object.identifier, objects_.size()).second) {
        objects_.push_back(object);
      }
    }
  }
}

const IwaObject* IworkObjects::find(std::uint64_t identifier) const {
  const auto found = by_identifier_.find(identifier);
  return found == by_identifier_.end() ? nullptr : &objects_[found->second];
}

const IwaObject* IworkObjects::find(std::uint64_t identifier, std::uint32_t type) const {
  const auto* object = find(identifier);
  return object && object->type == type ? object : nullptr;
}

}  // namespace brivane
