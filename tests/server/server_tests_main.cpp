// The server tests' entry: one PostgreSQL cluster for the whole program.
#include <gtest/gtest.h>

#include "server_fixture.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);
  return RUN_ALL_TESTS();
}
