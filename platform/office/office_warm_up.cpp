/*
 * Runs a tiny document of each family through an office: it is written to the staging folder,
 * loaded, stored as PDF and in the Office format, and closed, after which the Office copy is
 * loaded and closed. The documents are assembled from the text pieces below and a table of names
 * and filters. Whether to go on is asked again between the steps, so a stop takes effect once the
 * running call returns.
 */
#include "platform/office/office_warm_up.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/office/document_kind.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/office_session.h"

namespace brivane {

namespace {

// English in the Deseret script: a valid tag that the office has no entry for, so it turns to
// its language-tag data to read it.
constexpr const char* head =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.)";
// Starts by closing the mimetype attribute that the head leaves open, so the pieces are
// well-formed only when joined in order: head, mimetype, styles, body, end tag.
constexpr const char* styles = R"(">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:text-properties fo:language="en" fo:script="Dsrt" fo:country="US"
    style:rfc-language-tag="en-Dsrt-US"/>
  </style:style>
 </office:automatic-styles>
)";
// The style name ties the text to P1 above, which carries the language tag; the same paragraph
// goes into all three bodies.
constexpr const char* paragraph = R"(<text:p text:style-name="P1">a</text:p>)";

struct WarmUpDocument {
  const char* name;
  const char* filter;
  // Only the ending: "text" completes the head's value to application/vnd.oasis.opendocument.text.
  const char* mimetype;
  std::string body;
  ApplicationFamily family;
  const char* office_name;   // a file of the family's Office format: written, then read back
  const char* office_words;  // that format's name after "as"
};

std::vector<WarmUpDocument> documents() {
  // Held as a std::string so that + can join it to the literals, which it could not do between two
  // character pointers.
  const std::string p = paragraph;
  return {
      {"warm-up.fodt", "OpenDocument Text Flat XML", "text",
       "<office:body><office:text>" + p + "</office:text></office:body>",
       ApplicationFamily::word_processing, "warm-up.docx", "Microsoft Word"},
      {"warm-up.fods", "OpenDocument Spreadsheet Flat XML", "spreadsheet",
       "<office:body><office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
       "<table:table-cell>" +
           p +
           "</table:table-cell></table:table-row></table:table></office:spreadsheet>"
           "</office:body>",
       ApplicationFamily::spreadsheet, "warm-up.xlsx", "Microsoft Excel"},
      {"warm-up.fodp", "OpenDocument Presentation Flat XML", "presentation",
       "<office:master-styles><style:master-page style:name=\"M\"/></office:master-styles>"
       "<office:body><office:presentation><draw:page draw:name=\"a\" "
       "draw:master-page-name=\"M\"><draw:frame svg:x=\"1cm\" svg:y=\"1cm\" svg:width=\"5cm\" "
       "svg:height=\"2cm\"><draw:text-box>" +
           p + "</draw:text-box></draw:frame></draw:page></office:presentation></office:body>",
       ApplicationFamily::presentation, "warm-up.pptx", "Microsoft PowerPoint"},
  };
}

}  // namespace

std::size_t warm_up_office(OfficeSession& office, const std::function<bool()>& go_on) {
  // Applies to each call separately, so the whole warm-up may take several times this long.
  const auto limit = office.deadlines().document_base;
  // An empty go_on means never stop early.
  const auto going_on = [&] { return !go_on || go_on(); };
  std::size_t loaded = 0;
  const auto load = [&](const std::string& path, const std::string& filter) {
    auto document = office.load(file_url(path), filter, limit);
    // A load that yields no document is not counted and does not end the warm-up; the next family
    // still gets its turn.
    if (document) ++loaded;
    return document;
  };
  for (const auto& document : documents()) {
    if (!going_on()) break;
    const auto folder = office.staging_folder() + "/";
    const auto source = folder + document.name;
    const auto office_copy = folder + document.office_name;
    const auto pdf = folder + document.office_name + ".pdf";
    // Set up before the first file is written, so all three paths are cleared on every way out of
    // this round: the normal end, an exception or a skipped store. The error code keeps the
    // destructor from throwing while another exception is under way.
    struct Removed {
      std::vector<std::string> paths;
      ~Removed() {
        std::error_code ignored;
        for (const auto& path : paths) std::filesystem::remove(path, ignored);
      }
    } removed{{source, office_copy, pdf}};
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // office finds the complete file when it loads it.
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        << head << document.mimetype << styles << document.body << "</office:document>\n";
    // The family's libraries and the language-tag data, then its two export filters, then the
    // Office import: each costs an office its libraries the first time it is used.
    auto loaded_document = load(source, document.filter);
    // A store that throws must not leave the document open in the office, so it is closed before
    // the exception goes on to the caller.
    try {
      if (loaded_document && going_on()) {
        office.store(*loaded_document, file_url(pdf),
                     *ExportFormat::filter_for(document.family, "PDF"), limit);
      }
      if (loaded_document && going_on()) {
        office.store(*loaded_document, file_url(office_copy),
                     *ExportFormat::filter_for(document.family, document.office_words), limit);
      }
    } catch (...) {
      office.close(std::move(loaded_document));
      throw;
    }
    // The pointer is null here when the load gave nothing.
    office.close(std::move(loaded_document));
    // The copy is absent when its store was skipped, so its existence is checked before loading.
    if (const auto kind = DocumentKind::for_path(office_copy);
        kind && going_on() && std::filesystem::exists(office_copy)) {
      office.close(load(office_copy, kind->import_filter));
    }
  }
  return loaded;
}

}  // namespace brivane
