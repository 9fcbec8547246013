// Every save-file reader over the same bytes: each must decode or refuse them
// with a FormatError, never crash, hang or run away with memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "state/save_codec.h"

namespace {

template <class Decode>
void Try(Decode decode) {
  try {
    decode();
  } catch (const nrbf::FormatError&) {
    // Refused: the game then applies its defaults.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Try([&] { save_codec::DecodePlaySetting(bytes); });
  Try([&] { save_codec::DecodeSoundSetting(bytes); });
  Try([&] { save_codec::DecodeGamePlayInfo(bytes); });
  Try([&] { save_codec::DecodeRanking(bytes); });
  Try([&] { save_codec::DecodeADInfo(bytes); });
  Try([&] { save_codec::DecodeBoard(bytes); });
  Try([&] { save_codec::RootTypeName(bytes); });
  return 0;
}
