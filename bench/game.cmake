kovra_benchmark(kovra_board_bench
  SOURCES board_bench.cpp
  LIBS kovra_game kovra_headless
)
