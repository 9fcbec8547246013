// Encode and decode of the save files in memory. Goals: sound under 130 ns, the
// 10-row ranking under 800 ns, the 36-cell board under 2 us, each way.
#include <benchmark/benchmark.h>

#include "state/save_codec.h"

namespace {

SoundSettingStru Sound() {
  return SoundSettingStru(true, true, 50, 50, 2);
}

std::array<GameRankInfo, 10> Ranking() {
  std::array<GameRankInfo, 10> rows;
  for (int i = 0; i < 10; ++i)
    rows[i] = GameRankInfo(0, 10000 - i * 100, 12 - i, i == 0, {2026, 3, 4, 5, 6, i, 0});
  return rows;
}

BoardSnapshot Board() {
  BoardSnapshot cells;
  for (int i = 0; i < 36; ++i) cells[i] = BaseCellData(i, i % 9 + 1, i % 6, i / 6);
  return cells;
}

void BM_SoundEncode(benchmark::State& state) {
  const SoundSettingStru sound = Sound();
  for (auto _ : state) benchmark::DoNotOptimize(save_codec::EncodeSoundSetting(sound));
}
BENCHMARK(BM_SoundEncode);

void BM_SoundDecode(benchmark::State& state) {
  const save_codec::Bytes bytes = save_codec::EncodeSoundSetting(Sound());
  for (auto _ : state) benchmark::DoNotOptimize(save_codec::DecodeSoundSetting(bytes));
}
BENCHMARK(BM_SoundDecode);

void BM_RankingEncode(benchmark::State& state) {
  const std::array<GameRankInfo, 10> rows = Ranking();
  for (auto _ : state) benchmark::DoNotOptimize(save_codec::EncodeRanking(rows));
}
BENCHMARK(BM_RankingEncode);

void BM_RankingDecode(benchmark::State& state) {
  const save_codec::Bytes bytes = save_codec::EncodeRanking(Ranking());
  for (auto _ : state) benchmark::DoNotOptimize(save_codec::DecodeRanking(bytes));
}
BENCHMARK(BM_RankingDecode);

void BM_BoardEncode(benchmark::State& state) {
  const BoardSnapshot cells = Board();
  for (auto _ : state) benchmark::DoNotOptimize(save_codec::EncodeBoard(cells));
}
BENCHMARK(BM_BoardEncode);

void BM_BoardDecode(benchmark::State& state) {
  const save_codec::Bytes bytes = save_codec::EncodeBoard(Board());
  for (auto _ : state) benchmark::DoNotOptimize(save_codec::DecodeBoard(bytes));
}
BENCHMARK(BM_BoardDecode);

}  // namespace
