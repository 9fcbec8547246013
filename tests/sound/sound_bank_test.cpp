// The game's synthesized clips and tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/sound_bank.h"

namespace {

// Reads four bytes, lowest first, and needs `at + 3` inside the vector. The bytes 44 AC 00 00 in
// hex give 0xAC44, which is 44100. The top byte is widened to unsigned before its shift, because a
// value of 0x80 or more would otherwise reach the sign bit of an int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The sound's WAV, after checking that its header agrees with its length.
std::vector<std::uint8_t> ExpectWav(const std::string& name) {
  std::vector<std::uint8_t> wav = sound::SynthesizeSound(name);
  // The header takes 44 bytes, so returning here keeps the reads below inside the vector.
  if (wav.size() <= 44) {
    ADD_FAILURE() << name << " has no samples";
    return wav;
  }
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
  // The RIFF size leaves out its own first 8 bytes and the data size the whole header: a file of
  // 1,000 bytes must hold 992 here and 956 at offset 40.
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8) << name;
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data") << name;
  EXPECT_EQ(Le32(wav, 40), wav.size() - 44) << name;
  EXPECT_EQ(Le32(wav, 24), 44100u) << name;
  return wav;
}

TEST(SoundBank, EveryNamedSoundIsAWellFormedWav) {
  const std::vector<std::string>& effects = sound::EffectClipNames();
  const std::vector<std::string>& music = sound::MusicTrackNames();
  const std::vector<std::string> screenClips = {"AClipBtn", "AClipPop", "AClipClose", "AClipLose"};
  EXPECT_TRUE(std::equal(screenClips.begin(), screenClips.end(), effects.begin()));
  EXPECT_EQ(effects.size(), screenClips.size() + sound::BoardClipNames().size());
  EXPECT_EQ(music, (std::vector<std::string>{"MenuMusic", "PlayMusic"}));
  // One second is 88,200 bytes, so an effect must stay below that with its header and a track must
  // exceed 882,000.
  constexpr std::size_t kSecond = 44100 * 2;  // 16-bit mono
  for (const std::string& name : effects) {
    const std::vector<std::uint8_t> wav = ExpectWav(name);
    EXPECT_LT(wav.size(), kSecond) << name;
  }
  for (const std::string& name : music) {
    const std::vector<std::uint8_t> wav = ExpectWav(name);
    EXPECT_GT(wav.size(), 10 * kSecond) << name;
  }
  EXPECT_TRUE(sound::SynthesizeSound("NoSuchClip").empty());
}

}  // namespace
