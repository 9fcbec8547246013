/*
 * Wraps POSIX file calls for reading, writing, listing, renaming and locking, and turns failures
 * into exceptions that carry the path and the system's reason. Descriptors opened for reading and
 * writing are held by FileDescriptor, so an exception closes them too. The atomic save builds on
 * the rest: it clears old temporary files, writes a new one beside the target, flushes it, renames
 * it and flushes the directory. That order is what protects the old contents until the new ones
 * are complete.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string_view>

namespace platform {
namespace {

// Reads errno, so build it right after the failed call, before another call can change the value.
std::runtime_error OsError(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " '" + path + "': " + std::strerror(errno));
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    int fd = fd_;
    // Cleared whatever close returns, so the destructor doesn't close the number again after
    // another open may have reused it.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// One write may take only part of the data. If 4096 of 10'000 bytes are taken, the next round
// starts at byte 4096 with 5904 left.
void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("cannot write", path);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

int OpenForWriting(const std::string& path, int flags) {
  // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link; links among
  // the parent directories are still followed.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flags, 0644);
  if (fd < 0) throw OsError("cannot open for writing", path);
  return fd;
}

// Refuses anything but a plain file with one name: a device, a pipe or a second
// link planted in the data directory would carry the bytes somewhere else.
void RequirePlainFile(int fd, const std::string& path) {
  struct stat st {};
  // Looks at the open descriptor and not the path, so the file checked is the one that will be
  // written.
  if (::fstat(fd, &st) != 0) throw OsError("cannot stat", path);
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
    throw std::runtime_error("'" + path + "' is not a plain file of its own");
}

// "saves/a" gives "saves", "/a" gives "/", and a bare "a" gives ".".
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// CreateTempBeside builds names from these two constants and IsTempFileOf recognises them by the
// same two, so that leftovers are found again.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;

// Creates a fresh temporary file beside `path`, named `path` + ".tmp-" + six
// random letters; never opens an existing file or follows a link.
int CreateTempBeside(const std::string& path, std::string& temp) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread, so no lock is needed.
  static thread_local std::mt19937_64 names{std::random_device{}()};
  // The array holds 62 characters and a closing zero, so sizeof is 63 and the last usable index is
  // 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + std::string(kTempMarker);
    for (std::size_t i = 0; i < kTempSuffixLength; ++i) temp += kLetters[pick(names)];
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a name already in use is worth another try; other errors would come back for each name.
    if (errno != EEXIST) throw OsError("cannot create a temporary file for", path);
  }
  throw std::runtime_error("cannot find a free temporary name for '" + path + "'");
}

// Makes the rename in `directory` survive a power loss.
void SyncDirectory(const std::string& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) throw OsError("cannot open the directory", directory);
  // Some file systems cannot flush a directory; their renames are as durable as they get.
  if (::fsync(fd.get()) != 0 && errno != EINVAL)
    throw OsError("cannot flush the directory", directory);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is missing still counts as present.
  return ::lstat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw std::runtime_error("cannot create directory '" + path + "': " + ec.message());
}

Bytes ReadAllBytes(const std::string& path, std::int64_t max_length) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the check below
  // then refuses it.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw OsError("cannot open", path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw OsError("cannot stat", path);
  if (!S_ISREG(st.st_mode)) throw std::runtime_error("'" + path + "' is not a plain file");
  Bytes bytes;
  std::uint8_t buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("cannot read", path);
    }
    if (n == 0) break;
    // Counts the bytes really read, so a file that grows meanwhile is still held to the limit.
    // With a limit of 20'000, reads of 16'384 and 3616 bytes pass and one byte more throws.
    if (static_cast<std::int64_t>(bytes.size()) + n > max_length)
      throw std::runtime_error("'" + path + "' is larger than " + std::to_string(max_length) +
                               " bytes");
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

std::int64_t FileLength(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw OsError("cannot stat", path);
  return st.st_size;
}

void WriteAllBytes(const std::string& path, const Bytes& bytes) {
  FileDescriptor fd(OpenForWriting(path, O_TRUNC));
  WriteFully(fd.get(), bytes.data(), bytes.size(), path);
  // Some file systems report a failed write only at close, so its result is checked.
  if (!fd.Close()) throw OsError("cannot close", path);
}

namespace {

// For the base "save", "save.tmp-Ab3xYz" and "save.tmp" match, but "save.tmp-Ab3" doesn't: after
// the base, the marker's 5 characters and the suffix's 6 must make exactly 11.
bool IsTempFileOf(std::string_view entry, std::string_view base) {
  if (!entry.starts_with(base)) return false;
  entry.remove_prefix(base.size());
  // ".tmp" alone is the name older versions of the game used.
  return entry == ".tmp" ||
         (entry.starts_with(kTempMarker) && entry.size() == kTempMarker.size() + kTempSuffixLength);
}

}  // namespace

std::vector<std::string> StrayTempFiles(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  const std::string base = BaseName(path);
  std::vector<std::string> found;
  DIR* dir = ::opendir(directory.c_str());
  // A directory that can't be opened counts as having no leftovers.
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempFileOf(entry->d_name, base)) continue;
    const std::string stray = directory + "/" + entry->d_name;
    struct stat st {};
    // A directory is no temporary file.
    if (::lstat(stray.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) found.push_back(stray);
  }
  ::closedir(dir);
  return found;
}

// Only one save of a path may run at a time, because each begins by removing that path's temporary
// files, including one still being written.
void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes) {
  // Left by a save that was cut short; unlinking a planted link removes the link only.
  for (const std::string& stray : StrayTempFiles(path)) ::unlink(stray.c_str());
  std::string temp;
  FileDescriptor fd(CreateTempBeside(path, temp));
  try {
    WriteFully(fd.get(), bytes.data(), bytes.size(), temp);
    // The data must reach the disk before the rename does, or a power loss could leave the new
    // name on an incomplete file.
    if (::fsync(fd.get()) != 0) throw OsError("cannot flush", temp);
    if (!fd.Close()) throw OsError("cannot close", temp);
    // rename replaces the target in one step because both names are in one directory; readers see
    // the old file or the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) throw OsError("cannot replace", path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // Outside the try block because the temporary name is gone by now. If this throws, the new
  // contents already stand at the path.
  SyncDirectory(DirectoryOf(path));
}

namespace {

// Moves `from` to `to` unless `to` exists; false with errno set when it does not.
bool MoveUnlessTaken(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  // The system checks and moves in one step, so no other process can create the target in between.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
  // No renameat2 (the browser's file system, where no other process can race):
  // look first, then move.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

void RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (!MoveUnlessTaken(from, to)) throw OsError("cannot rename '" + from + "' to", to);
  SyncDirectory(DirectoryOf(to));
}

// "saves/slot" lists "saves/slot1" and "saves/slot2"; without a slash, "slot" gives "./slot1". A
// directory that can't be opened gives an empty list.
std::vector<std::string> PathsBeginningWith(const std::string& path_prefix) {
  const std::string directory = DirectoryOf(path_prefix);
  const std::string start = BaseName(path_prefix);
  std::vector<std::string> found;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::string_view(entry->d_name).starts_with(start))
      found.push_back(directory + "/" + entry->d_name);
  }
  ::closedir(dir);
  // readdir promises no order.
  std::sort(found.begin(), found.end());
  return found;
}

void RequireOutputFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if (!S_ISREG(st.st_mode)) throw std::runtime_error("'" + path + "' is not a plain file");
}

void DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw OsError("cannot delete", path);
}

void AppendLine(const std::string& path, const std::string& line) {
  // O_APPEND puts each write at the file's current end. O_NONBLOCK makes opening a pipe without a
  // reader fail at once and not hang.
  FileDescriptor fd(OpenForWriting(path, O_APPEND | O_NONBLOCK));
  RequirePlainFile(fd.get(), path);
  const std::string text = line + "\n";
  WriteFully(fd.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
  if (!fd.Close()) throw OsError("cannot close", path);
}

// LOCK_NB reports a held lock at once. The lock belongs to this open descriptor, so a second
// DirectoryLock on the same directory fails even within one process.
DirectoryLock::DirectoryLock(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) throw OsError("cannot open the directory", path);
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // close may change errno, so the value is kept for OsError. The descriptor is closed by hand
    // because the destructor doesn't run when a constructor throws.
    const int error = errno;
    ::close(fd_);
    errno = error;
    if (error == EWOULDBLOCK) throw DirectoryBusy("'" + path + "' is in use by another process");
    throw OsError("cannot lock the directory", path);
  }
}

// Closing the descriptor releases the lock. O_CLOEXEC kept it out of programs started meanwhile,
// which could otherwise hold the lock longer.
DirectoryLock::~DirectoryLock() {
  ::close(fd_);
}

}  // namespace platform
