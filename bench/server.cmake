# kovra-server under load against a scratch PostgreSQL (not a Google Benchmark:
# a load generator with its floors).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_executable(kovra_server_bench server_bench.cpp)
target_link_libraries(kovra_server_bench PRIVATE kovra_server PkgConfig::HTTPLIB
  nlohmann_json::nlohmann_json)
target_include_directories(kovra_server_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(kovra_server_bench PRIVATE KOVRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  KOVRA_SERVER_EXECUTABLE="$<TARGET_FILE:kovra-server>")
kovra_warnings(kovra_server_bench)
add_dependencies(kovra_server_bench kovra-server)
