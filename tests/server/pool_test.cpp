// The database connection pool hands connections to its waiters in turn.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "server/pg.h"
#include "server_fixture.h"

namespace {

const server::Sql kSelectOne{"select_one", "SELECT 1"};

// A waiter that gives up leaves the line: the connection released after it goes
// to the next caller instead of being lost with the waiter that left.
TEST(Pool, AWaiterThatTimesOutLeavesTheLineAndTheConnectionStaysInThePool) {
  server::Pool pool(cluster->conninfo(), 1, std::chrono::milliseconds(100));
  std::promise<void> release;
  std::promise<void> holding;
  std::thread holder([&] {
    pool.Transaction([&](server::Connection&) {
      holding.set_value();
      release.get_future().wait();
    });
  });
  holding.get_future().wait();
  EXPECT_THROW(pool.Run(kSelectOne), server::Unavailable);
  release.set_value();
  holder.join();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.Run(kSelectOne).Int(0, 0), 1);
}

}  // namespace
