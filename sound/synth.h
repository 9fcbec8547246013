// A small synthesizer for the game's own sounds: notes with an envelope, mixed
// into mono samples and wrapped as a WAV file in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace sound {

// The sample rate of every synthesized sound.
inline constexpr int kSynthRate = 44100;

enum class Voice {
  kSoft,   // sine with two quiet harmonics: melodies
  kBell,   // sine with an inharmonic partial that fades first: chimes
  kPluck,  // bright, dying away fast: arpeggios and blips
};

struct Note {
  double start = 0;   // seconds
  double length = 0;  // seconds until the release begins
  double frequency = 0;
  // Hz per second, for sweeps.
  double glide = 0;
  double volume = 1;
  Voice voice = Voice::kSoft;
  double release = 0.08;  // seconds of fade after `length`
};

// The frequency of a MIDI note number (69 is A 440 Hz).
double MidiFrequency(int midiNote);

// Mixes `notes` into `seconds` of samples. With `loop`, tails that run past the
// end continue at the start, so that the sound loops without a click. The peak
// is scaled to `peak`.
std::vector<float> Render(const std::vector<Note>& notes, double seconds, bool loop, float peak);

// A 16-bit mono WAV file of `samples` at kSynthRate.
std::vector<std::uint8_t> ToWav(const std::vector<float>& samples);

}  // namespace sound
