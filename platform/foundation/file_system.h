#pragma once
// File-system helpers with the platform's meanings.

#include <string>
#include <string_view>

namespace brivane::fs {

// True when something exists at path, following symbolic links; any error counts as absent.
bool exists(const std::string& path);
bool is_directory(const std::string& path);  // follows links
bool is_symlink(const std::string& path);
bool is_writable(const std::string& path);
// The lenient canonical form: a relative path is joined to the current folder first; symbolic
// links are resolved in the parts that exist; "." and ".." are resolved; repeated and trailing
// "/" are dropped. "/" stays "/".
std::string canonical_path(std::string_view path);
// Standardised without resolving links: ".", ".." and repeated "/" resolved, trailing "/" dropped.
std::string standardized_path(std::string_view path);
// POSIX dirname: "/a/b" -> "/a", "/a" -> "/", "a" -> ".", "/" -> "/".
std::string dirname(std::string_view path);
// The last component ("/a/b.txt" -> "b.txt"), trailing "/" ignored.
std::string basename(std::string_view path);
// The extension without the dot ("b.tar.gz" -> "gz"), "" when none.
std::string extension(std::string_view path);
std::string join(std::string_view folder, std::string_view name);
// A folder whose extension names a document package (pages, numbers, key, rtfd, app, ...).
bool is_package(const std::string& path);
// The type word the desktop reports for a file or package: its extension as written ("docx",
// "pages"); "" for plain folders, for names without extension and for paths that do not exist.
std::string file_type_word(const std::string& path);
// Brivane's folder in the user's cache: $XDG_CACHE_HOME/brivane when that is an absolute path,
// else ~/.cache/brivane. Nothing is created.
std::string user_cache_folder();

}  // namespace brivane::fs
