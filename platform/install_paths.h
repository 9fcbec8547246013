// Where an installed or built game finds the files it ships with.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folder that holds the running program, from the operating system; empty
// when it cannot be told.
std::string ExecutableDir();

// The outcome of looking for the assets folder: the folder when found, and every
// place that was looked at, in order, for the error message when not.
struct AssetsSearch {
  std::optional<std::string> found;
  std::vector<std::string> looked;
};

// $KOVRA_ASSETS_DIR when it is set, else `programDir`/../share/kovra: the layout
// of an installed game, which a build tree copies with a link to the source
// tree's assets/. A folder counts only when it holds screens/.
AssetsSearch FindAssetsDir(const std::string& programDir);

}  // namespace platform
