/*
 * Finds the program's folder through /proc and derives the assets folder from the environment or
 * from that folder. The file system queries report through error codes, so a failed one gives an
 * empty result.
 */
#include "platform/install_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string ExecutableDir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

AssetsSearch FindAssetsDir(const std::string& programDir) {
  AssetsSearch search;
  std::string candidate;
  if (const char* dir = std::getenv("KOVRA_ASSETS_DIR"); dir && *dir) {
    candidate = dir;
  } else if (!programDir.empty()) {
    // Works on the text alone: "/opt/game/bin" gives "/opt/game/share/kovra" without looking at
    // the disk.
    candidate =
        (std::filesystem::path(programDir) / ".." / "share" / "kovra").lexically_normal().string();
  } else {
    return search;
  }
  search.looked.push_back(candidate);
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::path(candidate) / "screens", error)) {
    search.found = candidate;
  }
  return search;
}

}  // namespace platform
