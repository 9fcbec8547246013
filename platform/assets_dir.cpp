/*
 * Picks the data directory; a variable that is set but empty counts as unset.
 */
#include "platform/assets_dir.h"

#include <cstdlib>

namespace platform {

std::string AssetsDir() {
  if (const char* dir = std::getenv("KOVRA_ASSETS_DIR"); dir && *dir) return dir;
  return KOVRA_DEFAULT_ASSETS_DIR;
}

}  // namespace platform
