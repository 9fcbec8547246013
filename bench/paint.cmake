# Painting a turn of the play screen in software, whole or only what changed.
kovra_benchmark(kovra_paint_bench
  SOURCES paint_bench.cpp
  LIBS kovra_game kovra_headless kovra_sdl PkgConfig::SDL2
)
