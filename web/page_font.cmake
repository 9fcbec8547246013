# The page's font, cut down to the characters the game can show (the whole font
# is most of the download): kovra_page_font(OUTPUT) writes it to OUTPUT.
# A character outside the cut still draws as the font's empty box, not as nothing.
set(KOVRA_WEB_FONT "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf" CACHE FILEPATH
    "The font packed with the page (Latin and Hangul)")
# Debian's fontTools lives with Debian's python.
set(KOVRA_WEB_FONT_PYTHON "/usr/bin/python3" CACHE FILEPATH "A python with fontTools")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The folders that hold the game's texts (web/font_glyphs.py reads them all).
set(kovra_text_folders assets engine state sound board_view board play_screen menu rewards
    online startup game services)

function(kovra_page_font output)
  set(text_files)
  foreach(folder ${kovra_text_folders})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
         "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.json")
    list(APPEND text_files ${found})
  endforeach()
  list(TRANSFORM kovra_text_folders PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE text_paths)
  set(glyphs "${output}.glyphs.txt")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/web/font_glyphs.py" ${text_paths}
            > "${glyphs}"
    COMMAND "${KOVRA_WEB_FONT_PYTHON}" -m fontTools.subset "${KOVRA_WEB_FONT}"
            "--text-file=${glyphs}" "--output-file=${output}" --no-hinting
            "--layout-features=*" --notdef-outline
    DEPENDS ${text_files} "${PROJECT_SOURCE_DIR}/web/font_glyphs.py" "${KOVRA_WEB_FONT}"
    COMMENT "Cutting the page's font down to the game's texts")
endfunction()
