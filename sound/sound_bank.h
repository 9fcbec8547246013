// The game's sounds, synthesized at start rather than shipped: the four effect
// clips the game names and the music tracks its screens name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace sound {

// Effect clips: "AClipBtn", "AClipPop", "AClipClose", "AClipLose".
const std::vector<std::string>& EffectClipNames();

// Music tracks: "MenuMusic", "PlayMusic".
const std::vector<std::string>& MusicTrackNames();

// The WAV file of an effect clip or music track; empty for an unknown name.
// Music loops seamlessly.
std::vector<std::uint8_t> SynthesizeSound(const std::string& name);

// The effect clips and the synthesizer, for the window's sound output.
engine::SoundFiles SynthesizedSounds();

}  // namespace sound
