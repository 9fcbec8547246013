// Shared helpers of the state tests: a clean state record and save directory per
// test, a fixed clock, a captured console, and a byte builder for hand-made streams.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace state_test {

using Bytes = platform::Bytes;

// Each test gets the class defaults, an empty save directory "<tmp>/Data", a
// clock standing at `now`, the device language "en", and the console in `console`.
class StateTest : public ::testing::Test {
 protected:
  StateTest();
  ~StateTest() override;

  std::string Path(std::string_view file) const;
  void WriteFile(std::string_view file, const Bytes& bytes) const;
  Bytes ReadFile(std::string_view file) const;
  bool Exists(std::string_view file) const;
  // The lines of ErrorLog.log; none when it does not exist.
  std::vector<std::string> LogLines() const;
  // The log lines without their date-and-time text.
  std::vector<std::string> LogMessages() const;

  std::filesystem::path root;
  std::string save_dir;
  platform::DateTime now{2026, 3, 4, 5, 6, 7, 0};
  std::vector<std::string> console;
};

// Little-endian stream bytes, spelled out record by record.
class Stream {
 public:
  Stream& U8(std::initializer_list<int> bytes);
  Stream& I32(std::int32_t v) { return Raw(&v, 4); }
  Stream& F32(float v) { return Raw(&v, 4); }
  Stream& F64(double v) { return Raw(&v, 8); }
  Stream& U64(std::uint64_t v) { return Raw(&v, 8); }
  // A length-prefixed string (lengths below 128).
  Stream& Str(std::string_view text);
  // Header with `root_id`, then a library record named `library`.
  Stream& Start(std::int32_t root_id = 1, std::string_view library = "Kovra");
  // A 0x05 record up to its values: members as (name, primitive code), code 0 for String.
  Stream& Class(std::int32_t id, std::string_view type,
                std::initializer_list<std::pair<std::string_view, int>> members);
  // A ranking row as a 0x05 record with `id`, then its five values.
  Stream& RankRow(std::int32_t id, double score, std::int32_t max_value, bool curr_play,
                  std::uint64_t date_word) {
    return Class(id, "ClsData+GameRankInfo",
                 {{"RescueCnt", 6}, {"Score", 6}, {"MaxValue_", 8}, {"CurrPlay", 1}, {"WDate", 13}})
        .F64(0)
        .F64(score)
        .I32(max_value)
        .U8({curr_play ? 1 : 0})
        .U64(date_word);
  }
  // A 0x07 array of class records.
  Stream& Array(std::int32_t id, std::int32_t length, std::string_view type);
  Stream& End() { return U8({0x0B}); }
  const Bytes& bytes() const { return bytes_; }
  operator const Bytes&() const { return bytes_; }

 private:
  Stream& Raw(const void* p, std::size_t n);
  Bytes bytes_;
};

}  // namespace state_test
