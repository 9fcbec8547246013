// A save file of any content that a reader takes: written back and read again
// it gives the same bytes (bit for bit), and kovra-save's decode to JSON and
// encode back gives those bytes too. Nothing a reader takes is changed by a
// save that follows it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "state/save_codec.h"
#include "tools/save_tool.h"

namespace {

using platform::Bytes;

// A folder of this process for the tool's files, made once.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/kovra-fuzz-save-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

// kovra-save decode, then encode of what it printed, gives `written` again.
void ThroughTheTool(const char* kind, const Bytes& written) {
  const std::string in = Folder() + "/in";
  const std::string json = Folder() + "/in.json";
  const std::string out = Folder() + "/out";
  platform::WriteAllBytes(in, written);
  std::ostringstream printed, errors;
  Check(save_tool::Run(std::vector<std::string>{"decode", in}, printed, errors) == save_tool::kOk);
  const std::string text = printed.str();
  platform::WriteAllBytes(json, Bytes(text.begin(), text.end()));
  Check(save_tool::Run(std::vector<std::string>{"encode", kind, json, out}, printed, errors) ==
        save_tool::kOk);
  Check(platform::ReadAllBytes(out) == written);
}

template <class Decode, class Encode>
void RoundTrip(const char* kind, save_codec::ByteView bytes, Decode decode, Encode encode) {
  Bytes written;
  try {
    written = encode(decode(bytes));
  } catch (const nrbf::FormatError&) {
    return;  // refused: the game applies its defaults
  }
  Check(encode(decode(written)) == written);
  ThroughTheTool(kind, written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const save_codec::ByteView bytes(data, size);
  RoundTrip("settings", bytes, save_codec::DecodePlaySetting, save_codec::EncodePlaySetting);
  RoundTrip("sound", bytes, save_codec::DecodeSoundSetting, save_codec::EncodeSoundSetting);
  RoundTrip("totals", bytes, save_codec::DecodeGamePlayInfo, save_codec::EncodeGamePlayInfo);
  RoundTrip("ranking", bytes, save_codec::DecodeRanking,
            [](const std::vector<GameRankInfo>& rows) { return save_codec::EncodeRanking(rows); });
  RoundTrip("adinfo", bytes, save_codec::DecodeADInfo,
            [](const std::array<ADInfoStru, 5>& slots) { return save_codec::EncodeADInfo(slots); });
  RoundTrip("board", bytes, save_codec::DecodeBoard,
            [](const save_codec::BoardEntries& e) { return save_codec::EncodeBoard(e); });
  return 0;
}
