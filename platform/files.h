// File operations on the app's private storage. Every operation throws
// std::runtime_error with a readable reason when the OS refuses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// True when a regular file exists at `path`.
bool FileExists(const std::string& path);

// True when a directory exists at `path`.
bool DirectoryExists(const std::string& path);

// Creates the directory and any missing parents; nothing happens when it exists.
void CreateDirectory(const std::string& path);

// Reads the whole file.
Bytes ReadAllBytes(const std::string& path);

// Length of the file in bytes.
std::int64_t FileLength(const std::string& path);

// Creates or replaces the file with `bytes`, written in place.
void WriteAllBytes(const std::string& path, const Bytes& bytes);

// Creates or replaces the file so that it is never left torn: the bytes go to a
// temporary file in the same directory, are flushed to disk and renamed over `path`.
void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes);

// Deletes the file; a missing file is no failure.
void DeleteFile(const std::string& path);

// Appends `line` and a line break, creating the file when needed; flushed and closed.
void AppendLine(const std::string& path, const std::string& line);

}  // namespace platform
