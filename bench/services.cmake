# The embedded services database's leaderboards at a million scores.
kovra_benchmark(kovra_services_bench
  SOURCES services_bench.cpp
  LIBS kovra_services SQLite::SQLite3
)
target_include_directories(kovra_services_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
