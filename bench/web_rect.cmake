# The trivial SDL2 page beside which bench/web_page.js measures the game's page:
# built like the game's page, into KOVRA_WEB_BENCH_SITE_DIR, only when asked for
# (cmake --build --preset web --target kovra_web_rect).
set(KOVRA_WEB_BENCH_SITE_DIR "${CMAKE_BINARY_DIR}/bench-site" CACHE PATH
    "The folder of the benchmark's trivial page")
add_executable(kovra_web_rect EXCLUDE_FROM_ALL "${CMAKE_CURRENT_LIST_DIR}/web_rect.cpp")
target_link_libraries(kovra_web_rect PRIVATE SDL2::SDL2-static)
set_target_properties(kovra_web_rect PROPERTIES
  OUTPUT_NAME web_rect
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${KOVRA_WEB_BENCH_SITE_DIR}")
kovra_web_link_options(kovra_web_rect)
kovra_warnings(kovra_web_rect)
add_custom_command(TARGET kovra_web_rect POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_LIST_DIR}/web_rect.html"
          "${KOVRA_WEB_BENCH_SITE_DIR}/index.html")
