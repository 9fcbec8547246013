// The services tests' entry: the PostgreSQL cluster starts with the first
// network test and goes with the program.
#include <gtest/gtest.h>

#include "backends.h"

PgCluster& Cluster() {
  static PgCluster cluster;
  return cluster;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
