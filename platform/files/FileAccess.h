// Whole-file access shared by every reader and writer of the program's files.
//
// Readers open without blocking and accept only regular files, so a FIFO, a device or a
// folder in place of a file fails at once, and a file above the caller's bound is refused
// before anything is read. Writers replace a file through "<path>.<pid>.tmp": every write
// is checked and the data synced before the rename, so a failure anywhere keeps the old
// file, and a second copy of the program saving in the same folder has its own temporary.
// A writer holds an advisory lock on its temporary until the rename: that lock, not the
// process id, tells a live save from one a kill cut off. When that name is held (a copy
// with the same id in another process namespace), a leftover there cannot be removed or
// may be another user's live save, or a folder stands there, the writer takes
// "<path>.<pid>-<n>.tmp" with n from 2 on. A temporary's lock is tried through a
// read-only open, or a write-only one (which cuts nothing) when its mode allows no other.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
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

// The same for the program's own files (settings, scores), which a save writes anew and
// others may read: only a regular file that this user owns and that has no other name is
// read, opened without following a link. A link there (to a file this user may read and
// others may not), a hard link or another user's file is refused as a FIFO is, so that
// nothing it holds reaches a file this program writes.
bool readOwnFile(const std::string& path, size_t limit, std::string* text);
bool readOwnFileHead(const std::string& path, size_t count, std::vector<uint8_t>* data);

// A stdio stream over a regular file, opened for reading; nullptr otherwise.
std::FILE* openRegularFile(const std::string& path);

// A stdio stream that writes the regular file at `path` anew (made when missing). The open
// never waits and follows no link: nullptr, with errno, when anything else stands there (a
// FIFO, a device, a folder, a link: ELOOP, ENXIO, EISDIR or EINVAL), the file has another
// name too (a hard link: EMLINK) or it cannot be opened (EACCES and the like), and then
// nothing there, nor what a link points at, is touched.
std::FILE* openRegularFileForWriting(const std::string& path);

// The temporary a save of `path` by the process `writer` goes through: the process id in
// the name keeps two copies of the program in one folder off each other's temporaries.
// `attempt` 1 is "<path>.<pid>.tmp"; a later one, the name taken when that one is held,
// is "<path>.<pid>-<attempt>.tmp".
std::string temporaryOf(const std::string& path, pid_t writer, int attempt = 1);

// Replaces `path` by `size` bytes through a temporary of this process's id, locked from its
// creation to the rename. A temporary of that name that no writer holds is a leftover and
// is removed first; so is one of this user's that cannot be opened to try its lock (no
// writer of this user holds it). When a live writer holds it (a copy with the same id in
// another process namespace), it cannot be removed, it is another user's that cannot be
// opened (maybe that user's live save, made with a umask that shuts others out) or a
// folder stands there, the next attempt's name is taken; with all of them taken the save
// fails with EBUSY. After the rename the folder is synced, so that the new file, not the
// old one, is there after a power cut. False when anything failed: the old file is then
// untouched, the temporary removed and errno tells the cause (a failed sync of the folder
// comes after the rename: the new file stands, but may not outlast a power cut).
bool replaceFile(const std::string& path, const void* data, size_t size);

// Removes the temporaries of `path` that saves cut off by a kill or a crash left behind:
// each "<path>.<pid>.tmp" and "<path>.<pid>-<n>.tmp" that no writer holds locked, whatever
// process id it names, and each of this user's that cannot be opened to try its lock. One a
// writer holds (another copy of the program saving in the same folder, in this process
// namespace or another) is left alone, and so are one whose lock cannot be tried (a file
// system without locks, or another user's file this user cannot open) and a folder. The
// owner of a file calls it once when the program starts, before it writes the file.
void removeStaleTemporary(const std::string& path);

// Whether anything (a file, a folder, a link) stands at `path`.
bool pathExists(const std::string& path);

// The thing a name stands for (a link itself, not what it points to), as a move moves it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};
// What stands at `path`, or nothing.
std::optional<FileIdentity> identityAt(const std::string& path);

// What a set-aside did with the thing at its path.
enum class SetAsideOutcome {
  Moved,  // it stands under the new name now
  Gone,   // it stands there no more: the path is free for a new file (or holds another one)
  Stuck,  // it still stands there: every name was taken, or the move failed
};

struct SetAsideResult {
  SetAsideOutcome outcome;
  std::string keptAs;  // the new name when moved, else ""
};

// Moves `unreadable`, the thing found at `path` when it could not be read, to "<path>.bad"
// (or "<path>.bad.2" and on to ".bad.99"), so that it keeps its bytes when a new file is
// written in its place. Only that thing is moved: once another copy of the program has
// moved it, it is gone, and a new file that copy wrote in its place stays. The move never
// replaces anything: a name taken meanwhile makes it take the next one.
SetAsideResult setAside(const std::string& path, const FileIdentity& unreadable);

// The write call that replaceFile uses; tests put in one that fails. nullptr restores write(2).
using FileWriteFunction = ssize_t (*)(int fd, const void* buffer, size_t count);
void setFileWriteFunction(FileWriteFunction write);
// The sync call that replaceFile uses, for the temporary and for its folder; tests put in
// one that watches. nullptr restores fsync(2).
using FileSyncFunction = int (*)(int fd);
void setFileSyncFunction(FileSyncFunction sync);
