// Own ranks from the value buckets agree with a plain sort of every best.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "server/migrations.h"
#include "server/pg.h"
#include "server/store.h"
#include "server_fixture.h"

namespace {

// The buckets databases already hold their counts in: the layout must not move.
TEST(RankBuckets, BucketsKeepTheirLayoutRiseWithTheValueAndEndPastIt) {
  server::Connection c(cluster->CreateDatabase());
  server::Migrate(c);
  const server::Sql bucketOf{"bucket_of",
                             "SELECT score_bucket($1::bigint), score_bucket_end($1::bigint)"};
  const server::Sql subBucketOf{
      "sub_bucket_of", "SELECT score_sub_bucket($1::bigint), score_sub_bucket_end($1::bigint)"};
  // The end is exclusive: the first value that is past the bucket.
  struct Case {
    std::int64_t value, bucket, end;
  };
  // Values below 256 have a bucket each. Above that a value is halved s times until it lies in 128
  // to 255, and the bucket is 256 * s plus what is left. For 1,000,000 s is 12 and 244 is left:
  // 3072 + 244 = 3316, ending at 245 * 4096 = 1,003,520. For INT64_MAX the end would be 2^63,
  // which does not fit, so it stays at INT64_MAX.
  const Case cases[] = {{0, 0, 1},
                        {1, 1, 2},
                        {255, 255, 256},
                        {256, 384, 258},
                        {257, 384, 258},
                        {511, 511, 512},
                        {512, 640, 516},
                        {1'000'000, 3316, 1'003'520},
                        {(1LL << 53) - 1, 11775, 1LL << 53},
                        {1LL << 53, 11904, 129LL << 46},
                        {INT64_MAX, 14335, INT64_MAX}};
  const auto bucket = [&](std::int64_t v) { return c.Run(bucketOf, {v}).Int(0, 0); };
  const auto subBucket = [&](std::int64_t v) { return c.Run(subBucketOf, {v}).Int(0, 0); };
  // Lies below bucket 0 so that the first case passes. The cases must stay in rising order, and
  // 256 and 257 share a bucket, hence "at least".
  std::int64_t previous = -1;
  for (const Case& k : cases) {
    const server::Rows rows = c.Run(bucketOf, {k.value});
    EXPECT_EQ(rows.Int(0, 0), k.bucket) << k.value;
    EXPECT_EQ(rows.Int(0, 1), k.end) << k.value;
    EXPECT_GE(k.bucket, previous) << k.value;
    EXPECT_EQ(bucket(k.end - 1), k.bucket) << k.value;
    // At the very top the end is itself the largest value and still in the bucket, so there is
    // nothing past it to test.
    if (k.end < INT64_MAX) {
      EXPECT_GT(bucket(k.end), k.bucket) << k.value;
    }
    previous = k.bucket;
    // The sub-buckets split the bucket: they rise with the value inside it, too.
    const server::Rows sub = c.Run(subBucketOf, {k.value});
    const std::int64_t subEnd = sub.Int(0, 1);
    // Each bucket owns 64 sub-bucket numbers: bucket 384 has 24576 to 24639.
    EXPECT_GE(sub.Int(0, 0), k.bucket * 64) << k.value;
    EXPECT_LT(sub.Int(0, 0), (k.bucket + 1) * 64) << k.value;
    EXPECT_LE(subEnd, k.end) << k.value;
    EXPECT_EQ(subBucket(subEnd - 1), sub.Int(0, 0)) << k.value;
    if (subEnd < INT64_MAX) {
      EXPECT_GT(subEnd, k.value) << k.value;
      EXPECT_GT(subBucket(subEnd), sub.Int(0, 0)) << k.value;
    }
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
  // The fixed seed gives the same scores on each run, so a failure can be repeated.
  std::mt19937 random(7);
  struct Best {
    std::string id;
    std::string token;
    std::int64_t value;
    int order;  // of the first report
  };
  std::vector<Best> bests;
  for (int i = 0; i < 300; ++i) {
    const server::Session session = store.CreateAccount("P" + std::to_string(i)).session;
    // Values across many buckets, with ties (multiples of 50) and later raises.
    const std::int64_t first = static_cast<std::int64_t>(random() % 200) * 50;
    store.ReportScore(session.token, "board", first);
    const std::int64_t raised = first + static_cast<std::int64_t>(random() % 3) * 5000;
    store.ReportScore(session.token, "board", raised);
    store.ReportScore(session.token, "board", first / 2);  // lower: changes nothing
    bests.push_back({session.account.playerId, session.token, raised, i});
  }
  // Of equal values the earlier report comes first. Each player's reports are finished before the
  // next player's begin, so the loop index gives that order.
  std::sort(bests.begin(), bests.end(), [](const Best& a, const Best& b) {
    return a.value != b.value ? a.value > b.value : a.order < b.order;
  });
  for (std::size_t i = 0; i < bests.size(); ++i) {
    const auto rank = store.Rank(bests[i].token, "board").value;
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->playerId, bests[i].id);
    // Ranks start at 1 and ties don't share one: two equal bests have neighbouring ranks.
    EXPECT_EQ(rank->rank, static_cast<std::int64_t>(i) + 1) << "value " << bests[i].value;
    EXPECT_EQ(rank->value, bests[i].value);
  }
  const std::vector<server::RankedScore> top = store.Top(bests[0].token, "board", 10).value;
  ASSERT_EQ(top.size(), 10u);
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i].playerId, bests[i].id);
  // The standings must hold all 300 players, the last with rank 300.
  const std::vector<server::RankedScore> standings = store.Standings("board");
  ASSERT_EQ(standings.size(), bests.size());
  EXPECT_EQ(standings.back().rank, static_cast<std::int64_t>(bests.size()));
}

}  // namespace
