// The byte layouts of the seven save files: each record or array of the state
// record as one MS-NRBF stream, its members as state/record_tables.h lists them. Encoders are
// deterministic; decoders accept any well-formed stream of the same records and throw
// nrbf::FormatError otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nrbf/format.h"
#include "platform/files.h"
#include "state/cls_data.h"

namespace save_codec {

using Bytes = platform::Bytes;
using ByteView = std::span<const std::uint8_t>;
// A board array as a stream may hold it: an entry can be absent.
using BoardEntries = std::array<std::optional<BaseCellData>, 36>;

// Single-record streams (settings, sound, totals, current game).
Bytes EncodePlaySetting(const PlaySettingStru& value);
Bytes EncodeSoundSetting(const SoundSettingStru& value);
Bytes EncodeGamePlayInfo(const GamePlayInfoS& value);
PlaySettingStru DecodePlaySetting(ByteView bytes);
SoundSettingStru DecodeSoundSetting(ByteView bytes);
GamePlayInfoS DecodeGamePlayInfo(ByteView bytes);

// Arrays of value records: the ranking (at least one row) and the reward timers
// (exactly five slots).
Bytes EncodeRanking(std::span<const GameRankInfo> rows);
Bytes EncodeADInfo(std::span<const ADInfoStru, 5> slots);
std::vector<GameRankInfo> DecodeRanking(ByteView bytes);
std::array<ADInfoStru, 5> DecodeADInfo(ByteView bytes);

// The board: an array of 36 object records, absent entries allowed.
Bytes EncodeBoard(const BoardEntries& entries);
Bytes EncodeBoard(const BoardSnapshot& cells);
BoardEntries DecodeBoard(ByteView bytes);

// The DateTime word a ranking row is written with.
std::uint64_t DateWord(const GameRankInfo& row);
// Sets a row's WDate (and the word it keeps) from a stream's DateTime word;
// throws nrbf::FormatError for ticks past the last representable date.
void SetDateWord(GameRankInfo& row, std::uint64_t word);

// The record type name the stream's root holds (an array's element type).
std::string RootTypeName(ByteView bytes);

}  // namespace save_codec
