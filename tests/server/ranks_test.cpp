// Own ranks from the value buckets agree with a plain sort of every best.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "server/migrations.h"
#include "server/rank_buckets.h"
#include "server/store.h"
#include "server_fixture.h"

namespace {

TEST(RankBuckets, BucketsRiseWithTheValueAndEndPastIt) {
  std::int64_t previous = -1;
  for (std::int64_t v :
       {0LL, 1LL, 255LL, 256LL, 257LL, 511LL, 512LL, 1'000'000LL, (1LL << 53) - 1, 1LL << 53}) {
    const server::Bucket b = server::BucketOf(v);
    EXPECT_GE(b.index, previous) << v;
    EXPECT_GT(b.end, v) << v;
    EXPECT_EQ(server::BucketOf(b.end - 1).index, b.index) << v;
    EXPECT_GT(server::BucketOf(b.end).index, b.index) << v;
    previous = b.index;
  }
}

TEST(StoreRanks, EveryPlayersRankIsTheirPlaceInTheSortedBests) {
  const std::string database = cluster->CreateDatabase();
  {
    server::Connection c(database);
    server::Migrate(c);
  }
  server::Pool pool(database, 2, std::chrono::milliseconds(2000));
  server::Store store(pool, std::chrono::seconds(60));
  std::mt19937 random(7);
  struct Best {
    std::string id;
    std::int64_t value;
    int order;  // of the first report
  };
  std::vector<Best> bests;
  for (int i = 0; i < 300; ++i) {
    const std::string id = store.CreateAccount("P" + std::to_string(i)).session.account.playerId;
    // Values across many buckets, with ties (multiples of 50) and later raises.
    const std::int64_t first = static_cast<std::int64_t>(random() % 200) * 50;
    store.ReportScore("board", id, first);
    const std::int64_t raised = first + static_cast<std::int64_t>(random() % 3) * 5000;
    store.ReportScore("board", id, raised);
    store.ReportScore("board", id, first / 2);  // lower: changes nothing
    bests.push_back({id, raised, i});
  }
  std::sort(bests.begin(), bests.end(), [](const Best& a, const Best& b) {
    return a.value != b.value ? a.value > b.value : a.order < b.order;
  });
  for (std::size_t i = 0; i < bests.size(); ++i) {
    const auto rank = store.Rank("board", bests[i].id);
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->rank, static_cast<std::int64_t>(i) + 1) << "value " << bests[i].value;
    EXPECT_EQ(rank->value, bests[i].value);
  }
  const std::vector<server::RankedScore> top = store.Top("board", 10);
  ASSERT_EQ(top.size(), 10u);
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].playerId, bests[i].id);
}

}  // namespace
