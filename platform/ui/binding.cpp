/*
 * Keeps one named binding of a view in step with a dotted key path on an observed object.
 * Construction splits the path, observes the keys it can reach and pushes the current value into
 * the view. Later changes arrive in key_changed, which observes the path afresh when an object in
 * its middle may have been replaced, then refreshes the view. write carries values the other way,
 * and writing_ stops the resulting change from being echoed back.
 */
#include "platform/ui/binding.h"

#include "platform/ui/view.h"

namespace brivane {

namespace {

// "a.b" gives "a" and "b"; an empty path gives one empty key, so the result has at least one
// element.
std::vector<std::string> split_key_path(const std::string& path) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (true) {
    const auto dot = path.find('.', start);
    keys.push_back(path.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return keys;
}

}  // namespace

Binding::Binding(View& view, std::string name, Object* observed, std::string key_path,
                 Value options)
    : view_(view),
      name_(std::move(name)),
      observed_(observed),
      key_path_(std::move(key_path)),
      keys_(split_key_path(key_path_)),
      options_(std::move(options)) {
  if (!observed_) throw Error("cannot bind " + name_ + " to nothing", Error::Kind::argument);
  observe_path();
  refresh();
}

void Binding::observe_path() {
  std::vector<Token> tokens;
  std::vector<ObjectRef> holders;
  Object* holder = observed_;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    tokens.push_back(
        holder->observe_key(keys_[i], [this, i](Object&, const std::string&) { key_changed(i); }));
    if (i + 1 == keys_.size()) break;
    Value next = holder->value_for_key(keys_[i]);
    // A value that is not an object ends the chain here; if this key changes later, key_changed
    // tries the rest of the path again.
    if (!next.is_object()) break;
    holders.push_back(next.as_object());
    holder = holders.back().get();
  }
  // The new observers are in place before the old ones go, so no change falls between them.
  tokens_ = std::move(tokens);
  holders_ = std::move(holders);
}

void Binding::key_changed(std::size_t index) {
  if (index + 1 < keys_.size()) observe_path();
  if (!writing_) refresh();
}

Value Binding::read() const {
  return observed_->value_for_key_path(key_path_);
}

void Binding::write(const Value& value) {
  writing_ = true;
  try {
    observed_->set_value_for_key_path(key_path_, value);
  } catch (...) {
    // Without this reset a failed write would leave the view deaf to later changes.
    writing_ = false;
    throw;
  }
  writing_ = false;
}

void Binding::refresh() {
  view_.set_value_for_binding(name_, read());
}

}  // namespace brivane
