/*
 * Turns a YAML mapping into file-type entries and uses each entry's pattern to recognise paths and
 * rewrite them. yaml_filetypes_at adds entries in the order of the mapping, which decides the
 * winner when several patterns fit. An entry compiles its pattern on first use and keeps one
 * matcher; match_bytes points that matcher at a stored copy of the path before is_filetype or
 * replace_matches runs it. These const methods therefore change the entry's state, so two threads
 * must not use one entry at once.
 */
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
    // An entry with no value is kept with an empty record: it can be found by name, but asking for
    // its pattern throws.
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

// Only the key's presence counts: with an empty list this is true while exports_to() returns
// nothing to convert into.
bool Filetype::is_convertible() const {
  return data_->contains(Value("conversion_formats"));
}

namespace {

// "$" in a table pattern means the very end of the name. ICU's "$" also matches before a final
// line feed, which would make "a.docx\n" a Word document; "\z" does not.
std::string anchored_at_end(std::string_view pattern) {
  std::string out;
  int class_depth = 0;
  bool quoting = false;
  // For \.docx$ the pair \. is copied whole, docx passes through and the final $ becomes \z. A $
  // inside brackets or between \Q and \E is an ordinary character and stays.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quoting) {
      if (c == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'E') quoting = false;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      // An escape is copied as a pair, so \$ stays a literal dollar and \[ does not open a class.
      quoting = pattern[i + 1] == 'Q';
      out += c;
      out += pattern[++i];
      continue;
    } else if (c == '[') {
      // ICU allows sets within sets, hence a depth and not a flag: in [a[b]$] the dollar is still
      // inside one.
      ++class_depth;
    } else if (c == ']' && class_depth > 0) {
      --class_depth;
    } else if (c == '$' && class_depth == 0) {
      out += "\\z";
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

const icu::RegexPattern& Filetype::regex() const {
  if (pattern_) return *pattern_;
  const Value source = data_->get(Value("regex"));
  if (!source.is_text()) throw Error("Filetype::regex - no regex text for " + name_);
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(anchored_at_end(source.as_text())), 0, where, status));
  if (U_FAILURE(status)) {
    throw Error("Filetype::regex - invalid pattern " + quoted_literal(source.as_text()) + " for " +
                name_ + ": " + u_errorName(status));
  }
  std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(status));
  if (U_FAILURE(status)) throw Error("Filetype::regex - " + std::string(u_errorName(status)));
  // Stored only once both exist, so a failure leaves the entry unset and the next call tries
  // again. The matcher refers to the pattern, which must outlive it; moving the pointer leaves the
  // pattern itself in place.
  pattern_ = std::move(pattern);
  matcher_ = std::move(matcher);
  return *pattern_;
}

void Filetype::match_bytes(std::string_view path) const {
  // Called for its side effect: it creates matcher_ on first use.
  regex();
  // The matcher reads the path's own bytes (a stray byte reads as U+FFFD and matches no pattern)
  // and reports byte offsets, so a path is never re-encoded. It keeps a reference to its input,
  // so the bytes live in a member.
  input_.assign(path);
  UErrorCode status = U_ZERO_ERROR;
  UText* text =
      utext_openUTF8(nullptr, input_.data(), static_cast<std::int64_t>(input_.size()), &status);
  if (U_SUCCESS(status)) matcher_->reset(text);  // takes its own shallow copy of text
  utext_close(text);
  if (U_FAILURE(status)) throw Error("Filetype::filetype? - " + std::string(u_errorName(status)));
}

bool Filetype::is_filetype(std::string_view path) const {
  match_bytes(path);
  UErrorCode status = U_ZERO_ERROR;
  const bool found = matcher_->find(0, status);
  if (U_FAILURE(status)) throw Error("Filetype::filetype? - " + std::string(u_errorName(status)));
  return found;
}

std::string Filetype::replace_matches(std::string_view path, std::string_view replacement) const {
  match_bytes(path);
  std::string out;
  std::int64_t copied = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Each round copies the bytes since the last match, then the replacement. With the pattern
  // \.docx$ and the replacement .pdf, a.docx matches from 1 to 6, so "a" and ".pdf" are appended
  // and the tail from 6 is empty, giving a.pdf.
  while (matcher_->find(status) && U_SUCCESS(status)) {
    const std::int64_t start = matcher_->start64(status);
    const std::int64_t end = matcher_->end64(status);
    out.append(input_, copied, start - copied);
    out.append(replacement);
    copied = end;
  }
  // find also returns false on an error, so the status tells whether the loop really reached the
  // end.
  if (U_FAILURE(status)) throw Error("Filetype::replace - " + std::string(u_errorName(status)));
  out.append(input_, copied);
  return out;
}

ListRef Filetype::exports_to() const {
  const Value formats = data_->get(Value("conversion_formats"));
  return formats.is_list() ? formats.as_list() : make_list();
}

// test serves only the error text. A missing list throws, while an empty list or one without the
// tag gives false; elements that are not text are passed over.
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
