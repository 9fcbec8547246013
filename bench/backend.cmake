kovra_benchmark(kovra_backend_bench
  SOURCES backend_bench.cpp
  LIBS kovra_app
)
