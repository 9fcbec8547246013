/*
 * Builds the effects and music from notes written out in code. A table maps each name to a recipe;
 * SynthesizeSound finds the recipe, runs it to get samples from Render, and packs them with ToWav.
 * Results are not kept here, so asking twice renders twice. The name lists are separate from the
 * table, so a new sound needs an entry in both.
 */
#include "sound/sound_bank.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "sound/synth.h"

namespace sound {
namespace {

// One note of a tune: when and how long in beats, which MIDI note.
struct TuneNote {
  double beat;
  double beats;
  int midi;
};

std::vector<float> ButtonClip() {
  // A note gives start, length, frequency, glide in hertz per second, volume, voice and release.
  // The second note here is an octave higher at a quarter of the volume. Both fade out by 0.03 +
  // 0.04 = 0.07 s, inside the 0.09 s clip; a tail beyond the end would be cut.
  return Render(
      {{0, 0.03, 1046.5, 0, 1, Voice::kPluck, 0.04}, {0, 0.02, 2093, 0, 0.25, Voice::kPluck, 0.03}},
      0.09, false, 0.7f);
}

// A rising bloop: the popup comes up.
std::vector<float> PopClip() {
  // The glide lifts the first note from 520 to 520 + 8000 * 0.07 = 1080 Hz while it is held, and
  // it goes on rising through the release.
  return Render({{0, 0.07, 520, 8000, 1, Voice::kSoft, 0.05},
                 {0.06, 0.05, 1318.5, 0, 0.5, Voice::kBell, 0.08}},
                0.2, false, 0.7f);
}

// A falling sweep: the popup goes away.
std::vector<float> CloseClip() {
  // The pitch reaches 600 Hz after 0.08 s and 425 Hz when the release ends. A longer note needs a
  // gentler glide, or the frequency would pass zero.
  return Render({{0, 0.08, 880, -3500, 1, Voice::kSoft, 0.05}}, 0.14, false, 0.6f);
}

// Two low notes going down: "not yet".
std::vector<float> LoseClip() {
  // Note 49 doubles 61 an octave below, and both end at 0.17 + 0.22 + 0.12 = 0.51 s.
  return Render({{0, 0.12, MidiFrequency(64), 0, 1, Voice::kPluck, 0.06},
                 {0.17, 0.22, MidiFrequency(61), 0, 1, Voice::kPluck, 0.12},
                 {0.17, 0.22, MidiFrequency(49), 0, 0.5, Voice::kSoft, 0.12}},
                0.56, false, 0.7f);
}

// A soft wooden knock: a tile is tapped.
std::vector<float> TapClip() {
  return Render({{0, 0.02, 660, -4000, 1, Voice::kPluck, 0.03}}, 0.07, false, 0.55f);
}

// A bright chime whose pitch climbs a major scale with each step of a chain.
std::vector<float> MergeClip(int step) {
  static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
  // After eight steps the scale starts over an octave up: step 3 gives 72 + 4 = 76, step 10 gives
  // 72 + 2 + 12 = 86. `step` counts from 1; 0 would index the scale at -1.
  const int midi = 72 + kScale[(step - 1) % 8] + 12 * ((step - 1) / 8);
  return Render({{0, 0.05, MidiFrequency(midi), 0, 1, Voice::kBell, 0.12},
                 {0.03, 0.05, MidiFrequency(midi + 7), 0, 0.45, Voice::kPluck, 0.08}},
                0.24, false, 0.65f);
}

// A low soft thud: new tiles land on the board.
std::vector<float> LandClip() {
  return Render({{0, 0.03, 220, -1500, 1, Voice::kSoft, 0.05}}, 0.1, false, 0.5f);
}

// Three falling notes settling on a low chord: the game is over.
std::vector<float> GameOverClip() {
  // The last two notes start together, an octave apart, and end at 0.92 s, just inside the clip.
  return Render({{0, 0.14, MidiFrequency(67), 0, 1, Voice::kBell, 0.1},
                 {0.18, 0.14, MidiFrequency(64), 0, 1, Voice::kBell, 0.1},
                 {0.36, 0.32, MidiFrequency(60), 0, 1, Voice::kBell, 0.24},
                 {0.36, 0.32, MidiFrequency(48), 0, 0.5, Voice::kSoft, 0.24}},
                0.95, false, 0.7f);
}

// A quick rising fanfare: the score passes the best.
std::vector<float> NewBestClip() {
  std::vector<Note> notes;
  const int arpeggio[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    notes.push_back({0.07 * i, 0.06, MidiFrequency(arpeggio[i]), 0, 0.8, Voice::kPluck, 0.06});
  }
  // Falls on the next 0.07 s step after the four plucks and rings until 0.88 s, so the clip's 0.9
  // s hold it whole.
  notes.push_back({0.28, 0.3, MidiFrequency(88), 0, 1, Voice::kBell, 0.3});
  return Render(notes, 0.9, false, 0.7f);
}

// Appends one part of a track with its beats turned into seconds; parts added to the same list
// sound together. At 96 beats a minute a one-beat note is held 0.625 * 0.9 = 0.5625 s, and its
// 0.12 s release runs slightly into the next beat.
void AddTune(std::vector<Note>& notes, const std::vector<TuneNote>& tune, double secondsPerBeat,
             Voice voice, double volume) {
  for (const TuneNote& t : tune) {
    notes.push_back({t.beat * secondsPerBeat, t.beats * secondsPerBeat * 0.9, MidiFrequency(t.midi),
                     0, volume, voice, 0.12});
  }
}

// The chord of one bar of four beats.
struct Chord {
  int root;  // MIDI note
  // Puts the third 3 semitones above the root instead of 4.
  bool minor;
};

// Broken chords in eighths under a melody.
std::vector<TuneNote> Arpeggios(const std::vector<Chord>& chords) {
  std::vector<TuneNote> out;
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const int root = chords[bar].root;
    const int third = root + (chords[bar].minor ? 3 : 4);
    // Up to the fifth and back, twice a bar: a major chord on 48 gives 48, 52, 55, 52.
    const int pattern[] = {root, third, root + 7, third};
    for (int i = 0; i < 8; ++i) {
      out.push_back({static_cast<double>(bar) * 4 + i * 0.5, 0.5, pattern[i % 4]});
    }
  }
  return out;
}

// Root and fifth an octave down, in half notes.
std::vector<TuneNote> Bass(const std::vector<Chord>& chords) {
  std::vector<TuneNote> out;
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    out.push_back({static_cast<double>(bar) * 4, 2, chords[bar].root - 12});
    // The fifth is root + 7, so an octave down it is root - 5: for root 48 the bar plays 36, then
    // 43.
    out.push_back({static_cast<double>(bar) * 4 + 2, 2, chords[bar].root - 5});
  }
  return out;
}

// Mixes melody, broken chords and bass into one looping track. The chords alone set its length,
// four beats each, so a melody should fill the same number of beats. The part volumes matter only
// against each other, since Render scales the whole mix to a peak of 0.45.
std::vector<float> Tune(const std::vector<TuneNote>& melody, const std::vector<Chord>& chords,
                        double bpm) {
  const double spb = 60.0 / bpm;
  std::vector<Note> notes;
  AddTune(notes, melody, spb, Voice::kBell, 0.5);
  AddTune(notes, Arpeggios(chords), spb, Voice::kPluck, 0.12);
  AddTune(notes, Bass(chords), spb, Voice::kSoft, 0.3);
  return Render(notes, static_cast<double>(chords.size()) * 4 * spb, true, 0.45f);
}

// C major, unhurried: C Am F G, twice.
std::vector<float> MenuTrack() {
  const std::vector<TuneNote> melody = {
      {0, 1, 76},  {1, 1, 79},  {2, 1, 81},  {3, 1, 79},  {4, 2, 76},  {6, 1, 74},  {7, 1, 72},
      {8, 1, 72},  {9, 1, 74},  {10, 1, 76}, {11, 1, 79}, {12, 3, 74}, {16, 1, 76}, {17, 1, 79},
      {18, 1, 84}, {19, 1, 81}, {20, 1, 79}, {21, 1, 76}, {22, 1, 74}, {23, 1, 76}, {24, 1, 69},
      {25, 1, 72}, {26, 1, 74}, {27, 1, 76}, {28, 2, 74}, {30, 2, 72}};
  const Chord c{48, false}, am{45, true}, f{41, false}, g{43, false};
  // Eight chords make 32 beats, where the melody's last note also ends: 32 * 60 / 96 = 20 s.
  return Tune(melody, {c, am, f, g, c, am, f, g}, 96);
}

// A minor, livelier: Am G F G, twice.
std::vector<float> PlayTrack() {
  const std::vector<TuneNote> melody = {
      {0, 0.5, 69},  {0.5, 0.5, 72},  {1, 1, 76},  {2, 0.5, 74},  {2.5, 0.5, 72},  {3, 1, 69},
      {4, 0.5, 67},  {4.5, 0.5, 69},  {5, 1, 74},  {6, 0.5, 72},  {6.5, 0.5, 69},  {7, 1, 67},
      {8, 0.5, 69},  {8.5, 0.5, 72},  {9, 1, 76},  {10, 0.5, 79}, {10.5, 0.5, 76}, {11, 1, 74},
      {12, 1.5, 74}, {13.5, 0.5, 72}, {14, 2, 74}, {16, 0.5, 81}, {16.5, 0.5, 79}, {17, 1, 76},
      {18, 0.5, 79}, {18.5, 0.5, 76}, {19, 1, 74}, {20, 0.5, 72}, {20.5, 0.5, 74}, {21, 1, 76},
      {22, 0.5, 74}, {22.5, 0.5, 72}, {23, 1, 69}, {24, 1, 72},   {25, 1, 69},     {26, 1, 67},
      {27, 1, 69},   {28, 1, 67},     {29, 1, 71}, {30, 2, 69}};
  const Chord am{57, true}, g{55, false}, f{53, false};
  return Tune(melody, {am, g, f, g, am, g, f, g}, 112);
}

using Recipe = std::function<std::vector<float>()>;

std::map<std::string, Recipe> BuildRecipes() {
  std::map<std::string, Recipe> recipes = {
      {"AClipBtn", ButtonClip},      {"AClipPop", PopClip},       {"AClipClose", CloseClip},
      {"AClipLose", LoseClip},       {kClipTap, TapClip},         {kClipLand, LandClip},
      {kClipGameOver, GameOverClip}, {kClipNewBest, NewBestClip}, {"MenuMusic", MenuTrack},
      {"PlayMusic", PlayTrack}};
  for (int step = 1; step <= kMergeSteps; ++step) {
    // `step` is captured by value because the recipe runs after the loop has ended.
    recipes[std::string(MergeClipName(step))] = [step] { return MergeClip(step); };
  }
  return recipes;
}

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = BuildRecipes();
  return recipes;
}

}  // namespace

const std::vector<std::string>& EffectClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"AClipBtn", "AClipPop", "AClipClose", "AClipLose"};
    const std::vector<std::string>& board = BoardClipNames();
    all.insert(all.end(), board.begin(), board.end());
    return all;
  }();
  return names;
}

const std::vector<std::string>& BoardClipNames() {
  // Built on first use and kept until the program ends. ClsSoundManager holds pointers into this
  // list while it plays a clip, so it must not change afterwards.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {kClipTap, kClipLand, kClipGameOver, kClipNewBest};
    all.insert(all.end(), kMergeClipNames.begin(), kMergeClipNames.end());
    return all;
  }();
  return names;
}

const std::vector<std::string>& MusicTrackNames() {
  static const std::vector<std::string> names = {"MenuMusic", "PlayMusic"};
  return names;
}

std::vector<std::uint8_t> SynthesizeSound(const std::string& name) {
  auto it = Recipes().find(name);
  return it == Recipes().end() ? std::vector<std::uint8_t>{} : ToWav(it->second());
}

// The list leaves out the music tracks, though the function handed over answers to their names
// too.
engine::SoundFiles SynthesizedSounds() {
  return {EffectClipNames(), SynthesizeSound};
}

}  // namespace sound
