// Things that can stand where a reader expects a file: a FIFO with no writer, a folder,
// endless input (/dev/zero) and a regular file far larger than any we ship (sparse, so
// it costs no disk space). Every reader must refuse each of them at once.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

enum class SpecialFile { Fifo, Folder, Endless, Oversize };

struct SpecialFileCase {
  SpecialFile kind;
  const char* name;
};

inline constexpr SpecialFileCase kSpecialFiles[] = {
    {SpecialFile::Fifo, "a FIFO"},
    {SpecialFile::Folder, "a folder"},
    {SpecialFile::Endless, "endless input"},
    {SpecialFile::Oversize, "a 3 GiB file"},
};

// Puts the special file at path, replacing whatever was there; false when it cannot.
inline bool placeSpecialFile(const std::string& path, SpecialFile kind) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  switch (kind) {
    case SpecialFile::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case SpecialFile::Folder:
      return ::mkdir(path.c_str(), 0755) == 0;
    case SpecialFile::Endless:
      return ::symlink("/dev/zero", path.c_str()) == 0;
    case SpecialFile::Oversize: {
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) return false;
      const bool ok = ::ftruncate(::fileno(f), off_t(3) << 30) == 0;
      std::fclose(f);
      return ok;
    }
  }
  return false;
}
