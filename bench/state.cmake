# Save-file codec: encode and decode in memory.
kovra_benchmark(kovra_state_bench
  SOURCES state_bench.cpp
  LIBS kovra_state
)
target_include_directories(kovra_state_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
