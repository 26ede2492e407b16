#include "app/converter/filetype.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/converter/filetype_table.h"
#include "app/converter/yaml_reader.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw Error("Filetype::yaml_filetypes - cannot read " + path + ": " + std::strerror(errno),
                Error::Kind::io);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string key_text(const Value& key) {
  return key.is_symbol() ? key.as_symbol().name() : to_s(key);
}

}  // namespace

std::shared_ptr<FiletypeTable> Filetype::yaml_filetypes() {
  return yaml_filetypes_at(fs::join(Bundle::main().resource_path(), "filetypes.yaml"));
}

std::shared_ptr<FiletypeTable> Filetype::yaml_filetypes_at(const std::string& path) {
  const Value root = YamlReader::parse(read_text(path));
  auto table = std::make_shared<FiletypeTable>();
  if (root.is_nil()) return table;
  if (!root.is_record()) throw Error("Filetype::yaml_filetypes - " + path + " holds no mapping");
  for (const auto& [name, record] : *root.as_record()) {
    if (!record.is_nil() && !record.is_record()) {
      throw Error("Filetype::yaml_filetypes - the entry " + key_text(name) + " of " + path +
                  " is no mapping");
    }
    table->add(std::make_shared<Filetype>(key_text(name),
                                          record.is_record() ? record.as_record() : nullptr));
  }
  return table;
}

std::shared_ptr<Filetype> Filetype::filetype_for_path(const std::string& path) {
  return yaml_filetypes()->filetype_for_path(path);
}

Filetype::Filetype(std::string name, RecordRef data)
    : name_(std::move(name)), data_(data ? std::move(data) : make_record()) {}

Filetype::~Filetype() = default;

Value Filetype::fetch(const Value& key, const Value& fallback) const {
  auto found = data_->find(key);
  return found ? *found : fallback;
}

Value Filetype::operator[](const Value& key) const {
  return data_->get(Value(key_text(key)));
}

bool Filetype::is_convertible() const {
  return data_->contains(Value("conversion_formats"));
}

const icu::RegexPattern& Filetype::regex() const {
  if (pattern_) return *pattern_;
  const Value source = data_->get(Value("regex"));
  if (!source.is_text()) throw Error("Filetype::regex - no regex text for " + name_);
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  std::unique_ptr<icu::RegexPattern> pattern(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source.as_text()), 0, where, status));
  if (U_FAILURE(status)) {
    throw Error("Filetype::regex - invalid pattern " + quoted_literal(source.as_text()) + " for " +
                name_ + ": " + u_errorName(status));
  }
  std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
  if (U_FAILURE(status)) throw Error("Filetype::regex - " + std::string(u_errorName(status)));
  pattern_ = std::move(pattern);
  matcher_ = std::move(matcher);
  return *pattern_;
}

bool Filetype::is_filetype(std::string_view path) const {
  regex();
  // The matcher keeps a reference to its input, so the text lives in a member.
  input_ = icu::UnicodeString::fromUTF8(
      icu::StringPiece(path.data(), static_cast<std::int32_t>(path.size())));
  matcher_->reset(input_);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = matcher_->find(0, status);
  if (U_FAILURE(status)) throw Error("Filetype::filetype? - " + std::string(u_errorName(status)));
  return found;
}

std::string Filetype::replace_matches(std::string_view path, std::string_view replacement) const {
  regex();
  input_ = icu::UnicodeString::fromUTF8(
      icu::StringPiece(path.data(), static_cast<std::int32_t>(path.size())));
  matcher_->reset(input_);
  const icu::UnicodeString literal = icu::UnicodeString::fromUTF8(
      icu::StringPiece(replacement.data(), static_cast<std::int32_t>(replacement.size())));
  icu::UnicodeString out;
  std::int32_t copied = 0;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher_->find(status) && U_SUCCESS(status)) {
    const std::int32_t start = matcher_->start(status);
    const std::int32_t end = matcher_->end(status);
    out.append(input_, copied, start - copied);
    out.append(literal);
    copied = end;
  }
  if (U_FAILURE(status)) throw Error("Filetype::replace - " + std::string(u_errorName(status)));
  out.append(input_, copied, input_.length() - copied);
  std::string result;
  out.toUTF8String(result);
  return result;
}

ListRef Filetype::exports_to() const {
  const Value formats = data_->get(Value("conversion_formats"));
  return formats.is_list() ? formats.as_list() : make_list();
}

bool Filetype::has_kind(const char* tag, const char* test) const {
  const Value kinds = data_->get(Value("filetypes"));
  if (!kinds.is_list()) {
    throw Error(std::string("Filetype::") + test + " - no filetypes list for " + name_);
  }
  for (const auto& kind : *kinds.as_list())
    if (kind.is_text() && kind.as_text() == tag) return true;
  return false;
}

bool Filetype::is_iwork_filetype() const {
  return has_kind("iwork_filetype", "iwork_filetype?");
}
bool Filetype::is_office_filetype() const {
  return has_kind("office_filetype", "office_filetype?");
}
bool Filetype::is_pdf_filetype() const {
  return has_kind("pdf_filetype", "pdf_filetype?");
}

}  // namespace brivane
