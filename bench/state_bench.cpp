// Encode and decode of the save files in memory. Goals: sound under 130 ns, the
// 10-row ranking under 800 ns, the 36-cell board under 2 us, each way; a 1 MiB
// crafted stream of any shape read (and refused) in under 50 ms.
#include <benchmark/benchmark.h>

#include "nrbf/reader.h"
#include "state/save_codec.h"
#include "support/hostile_streams.h"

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

// The reader over a crafted stream, whatever it makes of it.
void ReadHostile(benchmark::State& state, const hostile::Bytes& bytes) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(save_codec::DecodeRanking(bytes));
    } catch (const nrbf::FormatError&) {
      // Refusing it is the expected outcome; the time to do so is what counts.
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// 34,000 class records and 56,000 records naming the last of them (1 MB).
void BM_HostileManyClassesNamedLast(benchmark::State& state) {
  ReadHostile(state, hostile::ManyClassesNamedLast(34000, 56000));
}
BENCHMARK(BM_HostileManyClassesNamedLast)->Unit(benchmark::kMillisecond);

// One class declaring half a million nameless members (1 MiB).
void BM_HostileMemberCountBomb(benchmark::State& state) {
  ReadHostile(state, hostile::MemberCountBomb(1 << 20, 2));
}
BENCHMARK(BM_HostileMemberCountBomb)->Unit(benchmark::kMillisecond);

// 60,000 records naming one class, their ids multiples of the bucket count of
// a standard hash table sized for them, padded with a string to 1 MiB.
void BM_HostileCollidingObjectIds(benchmark::State& state) {
  constexpr std::int32_t kObjects = 60000;
  const std::int32_t stride = hostile::OneBucketStride(kObjects + 2, true);
  ReadHostile(state, hostile::CollidingIds(1 << 20, 1, kObjects, stride));
}
BENCHMARK(BM_HostileCollidingObjectIds)->Unit(benchmark::kMillisecond);

// 50,000 class records whose ids are multiples of the bucket count of a
// standard hash table grown to hold them, padded with a string to 1 MiB.
void BM_HostileCollidingClassIds(benchmark::State& state) {
  constexpr std::int32_t kClasses = 50000;
  const std::int32_t stride = hostile::OneBucketStride(kClasses, false);
  ReadHostile(state, hostile::CollidingIds(1 << 20, kClasses, 0, stride));
}
BENCHMARK(BM_HostileCollidingClassIds)->Unit(benchmark::kMillisecond);

// The same 60,000 records with ids 1, -1, 2, -2, ...: numbered closely, as in the save files.
void BM_HostileSequentialObjectIds(benchmark::State& state) {
  ReadHostile(state, hostile::CollidingIds(1 << 20, 1, 60000, 1));
}
BENCHMARK(BM_HostileSequentialObjectIds)->Unit(benchmark::kMillisecond);

}  // namespace
