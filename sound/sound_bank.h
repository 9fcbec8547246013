// The game's sounds, synthesized at start rather than shipped: the four effect
// clips the screens name, the board's own clips and the music tracks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"

namespace sound {

// The board's clips, played under their own names.
inline constexpr const char* kClipTap = "ClipTap";
inline constexpr const char* kClipLand = "ClipLand";
inline constexpr const char* kClipGameOver = "ClipGameOver";
inline constexpr const char* kClipNewBest = "ClipNewBest";
// The merge clip rises with each step of a chain up to this step, then stays.
inline constexpr int kMergeSteps = 12;

// The merge clips, by chain step from 1.
inline constexpr std::array<std::string_view, kMergeSteps> kMergeClipNames = {
    "ClipMerge1", "ClipMerge2", "ClipMerge3", "ClipMerge4",  "ClipMerge5",  "ClipMerge6",
    "ClipMerge7", "ClipMerge8", "ClipMerge9", "ClipMerge10", "ClipMerge11", "ClipMerge12"};

// The merge clip of chain step `step` (1 the first merge of a turn).
constexpr std::string_view MergeClipName(int step) {
  return kMergeClipNames[std::clamp(step, 1, kMergeSteps) - 1];
}

// Every effect clip: "AClipBtn", "AClipPop", "AClipClose", "AClipLose", then the
// board's clips.
const std::vector<std::string>& EffectClipNames();

// The board's clips: tap, landing, game over, new best and the merge steps.
const std::vector<std::string>& BoardClipNames();

// Music tracks: "MenuMusic", "PlayMusic".
const std::vector<std::string>& MusicTrackNames();

// The WAV file of an effect clip or music track; empty for an unknown name.
// Music loops seamlessly.
std::vector<std::uint8_t> SynthesizeSound(const std::string& name);

// The effect clips and the synthesizer, for the window's sound output.
engine::SoundFiles SynthesizedSounds();

}  // namespace sound
