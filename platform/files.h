// File operations on the app's private storage. Every operation throws
// std::runtime_error with a readable reason when the OS refuses it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// True when a regular file exists at `path`.
bool FileExists(const std::string& path);

// True when anything (a file, a directory, a device, a dangling link) stands at `path`.
bool PathExists(const std::string& path);

// True when a directory exists at `path`.
bool DirectoryExists(const std::string& path);

// Creates the directory and any missing parents; nothing happens when it exists.
void CreateDirectory(const std::string& path);

// Reads the whole file, which must be a plain file of at most `max_length` bytes.
Bytes ReadAllBytes(const std::string& path, std::int64_t max_length = INT64_MAX);

// Length of the file in bytes.
std::int64_t FileLength(const std::string& path);

// Creates or replaces the file with `bytes`, written in place.
void WriteAllBytes(const std::string& path, const Bytes& bytes);

// Creates or replaces the file so that it is never left torn, not even by a power
// loss: the bytes go to a new temporary file of a unique name in the same
// directory (`path` + ".tmp-" + six letters, never an existing file or a link),
// are flushed to disk and renamed over `path`, and the directory is flushed.
// Temporary files of `path` left by an earlier save that was cut short are removed.
void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes);

// The temporary files of `path` that a save cut short left behind, as paths.
std::vector<std::string> StrayTempFiles(const std::string& path);

// Gives whatever stands at `from` (a file, a directory, a link) the name `to` in
// the same directory, never replacing anything already at `to`; the directory is
// flushed.
void RenameWithoutReplacing(const std::string& from, const std::string& to);

// The entries whose paths begin with `path_prefix` (a directory, then the start
// of a name), as paths in name order.
std::vector<std::string> PathsBeginningWith(const std::string& path_prefix);

// Throws std::runtime_error when something other than a plain file stands at
// `path` (a pipe, a device, a directory): a file the user names for output must
// never be a writer that waits for a reader. Links are followed, as for any
// output the user names; nothing there is no failure.
void RequireOutputFile(const std::string& path);

// Deletes the file; a missing file is no failure.
void DeleteFile(const std::string& path);

// Appends `line` and a line break, creating the file when needed; flushed and
// closed. Refuses a link, or anything but a plain file with a single name.
void AppendLine(const std::string& path, const std::string& line);

// Another process holds the lock of the directory.
class DirectoryBusy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An exclusive lock on a directory, held while the object lives and released by
// the system when the process ends however it ends, so that two copies of the
// game never write one save directory at once.
class DirectoryLock {
 public:
  // Takes the lock; throws DirectoryBusy when another process holds it, and
  // std::runtime_error when the directory cannot be opened.
  explicit DirectoryLock(const std::string& path);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

}  // namespace platform
