// Whole-file access shared by every reader and writer of the program's files.
//
// Readers open without blocking and accept only regular files, so a FIFO, a device or a
// folder in place of a file fails at once, and a file above the caller's bound is refused
// before anything is read. Writers replace a file through "<path>.tmp": every write is
// checked and the data synced before the rename, so a failure anywhere keeps the old file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Bound of the text files read (settings, fonts, string table, input script); our largest
// is well under 1 MiB.
constexpr size_t kTextFileLimit = size_t(16) << 20;

// The whole file when it is a regular file of at most `limit` bytes; false otherwise
// (missing, not a regular file, larger, or a read error), with `data` empty.
bool readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>* data);
bool readRegularFile(const std::string& path, size_t limit, std::string* text);

// The first `count` bytes of a regular file (fewer when it is shorter); false when it
// cannot be opened, is not a regular file or a read fails.
bool readRegularFileHead(const std::string& path, size_t count, std::vector<uint8_t>* data);

// A stdio stream over a regular file, opened for reading; nullptr otherwise.
std::FILE* openRegularFile(const std::string& path);

// Replaces `path` by `size` bytes through "<path>.tmp" (a temporary left by an earlier
// save that was cut off is replaced). False when anything failed: the old file is then
// untouched, the temporary removed and errno tells the cause.
bool replaceFile(const std::string& path, const void* data, size_t size);

// Removes the temporary of `path` that a save cut off by a kill or a crash left behind.
// The owner of a file calls it once when the program starts, before it writes the file,
// so no stale "<path>.tmp" outlives the run that was cut off. A missing one is fine.
void removeStaleTemporary(const std::string& path);

// The write call that replaceFile uses; tests put in one that fails. nullptr restores write(2).
using FileWriteFunction = ssize_t (*)(int fd, const void* buffer, size_t count);
void setFileWriteFunction(FileWriteFunction write);
