/*
 * Finds the entry on disk that a path means when its upper and lower case may be wrong. The path
 * is rebuilt from its start one component at a time, and a folder is listed only where the name as
 * spelled does not exist. One component without a match gives back the original path.
 */
#include "platform/engine/PathResolve.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case, or "".
std::string findEntry(const std::string& dir, const std::string& name) {
  // An empty dir is the start of a relative path.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::string();
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string resolvePathCaseInsensitive(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  std::string result;
  size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    // One past the size means the last component is taken: for "Data/a.png" pos runs 0, 5, 11.
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    // Empty parts, as in "a//b", are dropped.
    if (part.empty() || part == "." || part == "..") {
      if (!part.empty()) result += part + (pos <= path.size() ? "/" : "");
      continue;
    }
    std::string dir = result;
    if (!dir.empty() && dir.back() == '/' && dir.size() > 1) dir.pop_back();
    std::string candidate = result + part;
    if (!exists(candidate)) {
      std::string entry = findEntry(dir, part);
      if (entry.empty()) return path;
      candidate = result + entry;
    }
    result = candidate;
    if (pos <= path.size()) result += "/";
  }
  return result;
}
