// The font the texts are drawn in: the first candidate of assets/fonts.json that
// exists. The candidates cover Latin and Hangul.
#pragma once

#include <string>

namespace engine {

// The path of the first existing font listed under "text" in `fontsJsonPath`;
// relative entries count from the file's folder. Throws std::runtime_error
// naming every candidate when none exists.
std::string FindTextFont(const std::string& fontsJsonPath);

}  // namespace engine
