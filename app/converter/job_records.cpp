/*
 * Builds the job records, reads their fields and renders a record as one line for logs and error
 * messages. list_field and text_field give an empty list or text when the field is absent, so
 * callers can loop or append without checking first.
 */
#include "app/converter/job_records.h"

#include "platform/runtime/text_forms.h"

namespace brivane::jobs {

RecordRef make_conversion_job(Value app, const std::string& src_path, FiletypeRef src_format,
                              ListRef trg_paths, ListRef trg_formats) {
  return make_record({{Symbol("app"), std::move(app)},
                      {Symbol("src_path"), src_path},
                      {Symbol("src_format"), Value(std::move(src_format))},
                      {Symbol("trg_paths"), Value(std::move(trg_paths))},
                      {Symbol("trg_formats"), Value(std::move(trg_formats))}});
}

RecordRef make_copy_job(const std::string& src_path, const std::string& trg_path) {
  return make_record({{Symbol("src_path"), src_path}, {Symbol("trg_path"), trg_path}});
}

ListRef list_field(const Record& job, const char* key) {
  const Value v = job.get(Symbol(key));
  return v.is_list() ? v.as_list() : make_list();
}

std::string text_field(const Record& job, const char* key) {
  return job.get(Symbol(key)).text_or("");
}

// A copy job from /a to /b gives {:src_path=>"/a", :trg_path=>"/b"}. The separator is written
// before each pair except the first, so an empty record gives {}.
std::string literal_text(const Record& record) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : record) {
    if (!first) out += ", ";
    first = false;
    out += (key.is_symbol() ? ":" + key.as_symbol().name() : quoted_literal(brivane::to_s(key))) +
           "=>";
    if (value.is_nil()) {
      out += "nil";
    } else if (value.is_text()) {
      out += quoted_literal(value.as_text());
    } else {
      out += brivane::inspect(value);
    }
  }
  return out + "}";
}

}  // namespace brivane::jobs
