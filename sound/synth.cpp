/*
 * Turns notes into mono samples, and samples into the bytes of a WAV file. Render starts from
 * silence, has AddNote add each note to what is already there, and then scales the sum to the
 * wanted peak. Oscillators and decays carry their state from one sample to the next, so AddNote
 * must step them in order, once a sample.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Seconds a note takes to rise from silence; starting at full level would click.
constexpr double kAttack = 0.006;

// How fast a voice dies away while held: soft notes barely, plucks quickly.
double DecayRate(Voice voice) {
  switch (voice) {
    case Voice::kSoft:
      return 0.6;
    case Voice::kBell:
      return 3.0;
    case Voice::kPluck:
      return 9.0;
  }
  return 1.0;
}

// A sine oscillator advanced by a rotation, so that a sample costs no sin().
class Oscillator {
 public:
  explicit Oscillator(double hz) { SetFrequency(hz); }
  // Changes the step but not the current angle, so a glide bends the pitch without a jump in the
  // wave.
  void SetFrequency(double hz) {
    stepCos_ = std::cos(kTwoPi * hz / kSynthRate);
    stepSin_ = std::sin(kTwoPi * hz / kSynthRate);
  }
  double sin() const { return sin_; }
  double cos() const { return cos_; }
  void Advance() {
    // The sine below still needs the old cosine, so the new one waits in `c`.
    const double c = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = c;
    // Rounding slowly changes the amplitude; put it back now and then.
    if (++count_ % 4096 == 0) {
      const double r = 1 / std::hypot(cos_, sin_);
      cos_ *= r;
      sin_ *= r;
    }
  }

 private:
  double cos_ = 1, sin_ = 0, stepCos_ = 1, stepSin_ = 0;
  long count_ = 0;
};

// exp(-rate * t), sample after sample, by one multiplication each.
class Decay {
 public:
  // After kSynthRate samples, one second, the factors multiply to exp(-perSecond).
  explicit Decay(double perSecond) : factor_(std::exp(-perSecond / kSynthRate)) {}
  double Next() {
    const double v = value_;
    value_ *= factor_;
    return v;
  }

 private:
  double factor_;
  double value_ = 1;
};

// Sums of harmonics from sin and cos of the fundamental.
double Sin2(double s, double c) {
  return 2 * s * c;
}
double Sin3(double s) {
  return s * (3 - 4 * s * s);
}

void AddNote(std::vector<float>& out, const Note& n, bool loop) {
  const auto total = static_cast<long>(out.size());
  const auto first = static_cast<long>(n.start * kSynthRate);
  const auto attack = static_cast<long>(kAttack * kSynthRate);
  const auto releaseStart = static_cast<long>(n.length * kSynthRate);
  // The release comes on top of the length: 0.03 s held with 0.04 s of release sounds for 0.07 s.
  const auto count = releaseStart + static_cast<long>(n.release * kSynthRate);
  // 2.76 is no whole multiple of the base, which gives the bell its metallic ring.
  Oscillator base(n.frequency), partial(n.frequency * 2.76);
  Decay hold(DecayRate(n.voice)), partialFade(8), secondFade(20), thirdFade(30);
  double held = 1;
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (at >= total) {
      if (!loop) break;
      // Carries a tail over the seam to the start of the loop. The buffer must not be empty here.
      at %= total;
    }
    if (n.glide != 0)
      base.SetFrequency(n.frequency + n.glide * static_cast<double>(i) / kSynthRate);
    double envelope = held;
    if (i < attack) {
      envelope = static_cast<double>(i) / static_cast<double>(attack);
    } else if (i < releaseStart) {
      // The decay's first value is 1, so it joins the top of the attack. `held` keeps the last
      // level for the release to fall from.
      envelope = held = hold.Next();
    } else {
      // Falls in a straight line towards zero. Without a release, `count` equals `releaseStart`
      // and the loop ends before this division.
      envelope *=
          1 - static_cast<double>(i - releaseStart) / static_cast<double>(count - releaseStart);
    }
    const double s = base.sin(), c = base.cos();
    double wave = s;
    switch (n.voice) {
      case Voice::kSoft:
        wave += 0.25 * Sin2(s, c) + 0.08 * Sin3(s);
        break;
      case Voice::kBell:
        wave += 0.4 * partialFade.Next() * partial.sin();
        partial.Advance();
        break;
      case Voice::kPluck:
        wave += 0.5 * secondFade.Next() * Sin2(s, c) + 0.25 * thirdFade.Next() * Sin3(s);
        break;
    }
    out[static_cast<std::size_t>(at)] += static_cast<float>(n.volume * envelope * wave);
    base.Advance();
  }
}

// Writes the lowest byte first whatever the machine's own order: 0x1234 in two bytes becomes 0x34,
// 0x12.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

double MidiFrequency(int midiNote) {
  // Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880 Hz.
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::vector<float> Render(const std::vector<Note>& notes, double seconds, bool loop, float peak) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kSynthRate), 0.0f);
  for (const Note& n : notes) AddNote(out, n, loop);
  float loudest = 0;
  for (float s : out) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to scale, and dividing by it would fail.
  if (loudest > 0) {
    for (float& s : out) s *= peak / loudest;
  }
  return out;
}

std::vector<std::uint8_t> ToWav(const std::vector<float>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + dataBytes);
  for (char c : std::string_view("RIFF")) wav.push_back(static_cast<std::uint8_t>(c));
  // The size leaves out the first 8 of the 44 header bytes, hence 36.
  PutLittleEndian(wav, 36 + dataBytes, 4);
  for (char c : std::string_view("WAVEfmt ")) wav.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(wav, 16, 4);  // format chunk size
  PutLittleEndian(wav, 1, 2);   // PCM
  PutLittleEndian(wav, 1, 2);   // mono
  PutLittleEndian(wav, kSynthRate, 4);
  PutLittleEndian(wav, kSynthRate * 2, 4);  // bytes per second
  PutLittleEndian(wav, 2, 2);               // bytes per frame
  PutLittleEndian(wav, 16, 2);              // bits per sample
  for (char c : std::string_view("data")) wav.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(wav, dataBytes, 4);
  for (float s : samples) {
    // Clamped before scaling, so the result stays within -32767 to 32767 and fits 16 bits.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    PutLittleEndian(wav, static_cast<std::uint16_t>(v), 2);
  }
  return wav;
}

}  // namespace sound
