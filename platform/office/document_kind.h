#pragma once
// DocumentKind: what a source document is taken for, by its extension (in any letter case): its
// family and the import filter forced on it. iWork documents always get the iWork filter of
// their family; Office and OpenDocument files the filter of their extension.

#include <optional>
#include <string>

#include "platform/script/application_family.h"

namespace brivane {

struct DocumentKind {
  ApplicationFamily family;
  std::string import_filter;
  bool is_iwork = false;

  static std::optional<DocumentKind> for_path(const std::string& path);
  // The office's service name of a family's documents.
  static std::string document_service(ApplicationFamily family);
  static std::optional<ApplicationFamily> family_of_service(const std::string& service);
};

}  // namespace brivane
