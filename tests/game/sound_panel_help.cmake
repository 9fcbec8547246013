# The sound and music rules, the animal panel and the help pages, run on the
# headless harness with the screens under fixtures/screens.
kovra_test_program(kovra_sound_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/animal_panel_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_help_test.cpp
  LIBS kovra_game kovra_headless
)
