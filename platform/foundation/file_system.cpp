/*
 * Answers questions about files and takes paths apart or puts them together. Some functions work
 * on the text alone, such as standardized_path, dirname and join; others ask the disk, such as
 * exists, is_package and canonical_path. Failures are not thrown but show as false, an empty text
 * or a fallback path. The path functions share components, which splits at slashes, and
 * from_components, which builds an absolute path again.
 */
#include "platform/foundation/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/runtime/ascii_case.h"

namespace brivane::fs {
namespace {

// Repeated, leading and trailing slashes leave no empty parts: "//usr//lib/" gives usr and lib.
// Whether the path was absolute is lost, so callers must check that themselves.
std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
  }
  return parts;
}

std::string from_components(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out;
}

std::string current_folder() {
  std::array<char, PATH_MAX> buf{};
  if (::getcwd(buf.data(), buf.size())) return buf.data();
  return "/";
}

std::string absolute(std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  return current_folder() + "/" + std::string(path);
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link whose target is gone counts as not existing.
  return ::stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_symlink(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself; stat would describe its target.
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_writable(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0;
}

std::string standardized_path(std::string_view path) {
  const bool is_absolute = path.starts_with('/');
  std::vector<std::string> out;
  for (auto& part : components(path)) {
    if (part == ".") continue;
    if (part == "..") {
      // A leading ".." of a relative path has nothing to cancel and is kept: "../x/.." gives "..",
      // while "a/.." gives ".". In an absolute path it is dropped, so "/../a" gives "/a".
      if (!out.empty() && out.back() != "..") {
        out.pop_back();
      } else if (!is_absolute) {
        out.push_back(part);
      }
      continue;
    }
    out.push_back(part);
  }
  if (is_absolute) return from_components(out);
  std::string joined;
  for (const auto& p : out) joined += (joined.empty() ? "" : "/") + p;
  return joined.empty() ? "." : joined;
}

std::string canonical_path(std::string_view input) {
  // Resolve component by component so that missing parts are kept lexically.
  std::vector<std::string> pending = components(absolute(input));
  std::reverse(pending.begin(), pending.end());  // a stack: next component at the back
  std::vector<std::string> resolved;
  int links_followed = 0;
  bool missing = false;  // once a part is missing, no later part can be a link
  while (!pending.empty()) {
    std::string part = std::move(pending.back());
    pending.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      // Links before this point have been replaced by their targets, so ".." leads to the parent
      // of the real folder.
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(part);
    if (missing) continue;
    const std::string here = from_components(resolved);
    struct stat st;
    if (::lstat(here.c_str(), &st) != 0) {
      missing = true;
      continue;
    }
    // Only links raise the count. After 40 of them further links are kept as plain names, so links
    // that point at each other cannot loop forever.
    if (!S_ISLNK(st.st_mode) || ++links_followed > 40) continue;
    std::array<char, PATH_MAX> target{};
    const ssize_t n = ::readlink(here.c_str(), target.data(), target.size() - 1);
    if (n <= 0) continue;
    // readlink adds no terminating zero, so the length comes from its result.
    std::string_view link(target.data(), static_cast<std::size_t>(n));
    // The target takes the place of the link's name: with /a/l pointing to "../b", l is removed,
    // ".." removes a, and the result is /b.
    resolved.pop_back();
    if (link.starts_with('/')) resolved.clear();
    auto link_parts = components(link);
    // Pushed in reverse, so the target's first part is on top of the stack and is handled next.
    for (auto it = link_parts.rbegin(); it != link_parts.rend(); ++it) pending.push_back(*it);
  }
  return from_components(resolved);
}

std::string dirname(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  auto slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  while (slash > 0 && p[slash - 1] == '/') --slash;
  // "/a/b/" gives "/a", "/a" gives "/", and a bare name has already given ".".
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string basename(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p == "/") return "/";
  auto slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string extension(std::string_view path) {
  const std::string name = basename(path);
  auto dot = name.rfind('.');
  // A leading dot marks no extension and a final dot has nothing after it, so ".profile" and
  // "name." give "", while "a.tar.gz" gives "gz".
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return "";
  return name.substr(dot + 1);
}

std::string join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // An empty folder also gets the slash, so joining "" and "x" gives "/x".
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

bool is_package(const std::string& path) {
  // Names are in lower case to match the lowered extension. The size must equal their number, as a
  // spare slot would be a null pointer compared as text.
  static const std::array<const char*, 16> package_extensions = {
      "pages", "numbers", "key",  "rtfd",     "app",         "bundle", "framework", "plugin",
      "kext",  "pkg",     "mpkg", "template", "nmbtemplate", "kth",    "sketch",    "band"};
  if (!is_directory(path)) return false;
  const std::string ext = ascii_lower(extension(path));
  return std::find(package_extensions.begin(), package_extensions.end(), ext) !=
         package_extensions.end();
}

std::string file_type_word(const std::string& path) {
  if (!exists(path)) return "";
  // A plain folder has no type even with a dot in its name; a package folder is treated like a
  // file.
  if (is_directory(path) && !is_package(path)) return "";
  return extension(path);
}

std::string user_cache_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, so the result does not depend on the current folder.
  if (xdg && xdg[0] == '/') return join(xdg, "brivane");
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.cache/brivane";
}

}  // namespace brivane::fs
