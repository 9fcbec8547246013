#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace platform {
namespace {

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
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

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
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0) throw OsError("cannot open for writing", path);
  return fd;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

Bytes ReadAllBytes(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw OsError("cannot open", path);
  Bytes bytes;
  std::uint8_t buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("cannot read", path);
    }
    if (n == 0) break;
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
  if (!fd.Close()) throw OsError("cannot close", path);
}

void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes) {
  const std::string temp = path + ".tmp";
  try {
    FileDescriptor fd(OpenForWriting(temp, O_TRUNC));
    WriteFully(fd.get(), bytes.data(), bytes.size(), temp);
    if (::fsync(fd.get()) != 0) throw OsError("cannot flush", temp);
    if (!fd.Close()) throw OsError("cannot close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) throw OsError("cannot replace", path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

void DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw OsError("cannot delete", path);
}

void AppendLine(const std::string& path, const std::string& line) {
  FileDescriptor fd(OpenForWriting(path, O_APPEND));
  const std::string text = line + "\n";
  WriteFully(fd.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
  if (!fd.Close()) throw OsError("cannot close", path);
}

}  // namespace platform
