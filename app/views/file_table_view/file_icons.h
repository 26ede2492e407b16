#pragma once
// The desktop's pictures for the file table: the folder image and the icon of a file type, both
// at the table's 16-point size. They come from the icon theme; where the theme has none, the
// widget style's generic folder and file pictures stand in, so a cell always shows something.

#include <memory>
#include <string>

namespace brivane {

class Image;

std::shared_ptr<Image> folder_image();
// The icon of documents with that extension, given with or without its leading "." (".pdf" and
// "pdf" are the same); "." or "" gives the icon of a file of unknown type.
std::shared_ptr<Image> icon_for_file_type(const std::string& file_type);

}  // namespace brivane
