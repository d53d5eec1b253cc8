# The font the content names (project.json), and the shipped cut of it: only the glyphs the game
# can show (scripts/font-subset, with fonttools' pyftsubset). BR_FONT is the full font; BR_SHIPPED_FONT
# the cut where the subsetter is installed, the full font otherwise. Target br_font builds it.
file(READ ${CMAKE_SOURCE_DIR}/content/project.json BR_PROJECT_JSON)
string(JSON BR_FONT GET ${BR_PROJECT_JSON} font)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/project.json)

find_program(BR_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
find_package(Python3 COMPONENTS Interpreter QUIET)
if(BR_PYFTSUBSET AND Python3_Interpreter_FOUND)
  set(BR_SHIPPED_FONT ${CMAKE_BINARY_DIR}/font/game-font.ttf)
  file(GLOB_RECURSE BR_CONTENT_JSON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
  add_custom_command(OUTPUT ${BR_SHIPPED_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND ${CMAKE_COMMAND} -E env PATH=$ENV{PATH}
            ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/font-subset ${BR_FONT} ${BR_SHIPPED_FONT} ${CMAKE_SOURCE_DIR}/content
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/font-subset ${BR_FONT} ${BR_CONTENT_JSON}
    COMMENT "Cutting the font down to the glyphs the game shows")
  add_custom_target(br_font ALL DEPENDS ${BR_SHIPPED_FONT})
else()
  message(WARNING "pyftsubset (Debian's fonttools) is missing: the page ships the whole font (scripts/setup-deps installs it)")
  set(BR_SHIPPED_FONT ${BR_FONT})
  add_custom_target(br_font)
endif()
