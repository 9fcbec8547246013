# The plain SDL2 programs the window's figures are held against (see the README).
foreach(floor tile_floor sdl_floor)
  add_executable(kovra_${floor} ${floor}.cpp)
  target_link_libraries(kovra_${floor} PRIVATE PkgConfig::SDL2)
  kovra_warnings(kovra_${floor})
endforeach()
# The start floor links every SDL library the game may open.
target_link_libraries(kovra_sdl_floor PRIVATE PkgConfig::SDL2_MIXER PkgConfig::SDL2_IMAGE)
