// A directory so deep that a save file fits in it but the temporary file a save
// makes beside it does not: every save there fails before it writes a byte,
// whoever runs the test (root included).
#pragma once

#include <limits.h>

#include <algorithm>
#include <filesystem>
#include <string>

// Creates the directory under `root` for files of `file_name_length` bytes.
inline std::string DirTooDeepForTempFiles(const std::string& root, std::size_t file_name_length) {
  // PATH_MAX counts the terminating zero; the file's path keeps 3 bytes spare,
  // fewer than any temporary name adds.
  const std::size_t target = PATH_MAX - 1 - file_name_length - 1 - 3;
  std::string dir = root;
  std::filesystem::create_directories(dir);
  while (dir.size() < target) {
    const std::size_t part = std::clamp<std::size_t>(target - dir.size() - 1, 1, 200);
    dir += "/" + std::string(part, 'd');
    std::filesystem::create_directory(dir);
  }
  return dir;
}
