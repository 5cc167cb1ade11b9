# The page's program: zerb.js with zerb.wasm beside it, zerb.data, the package of the game's files
# that every player needs (downloaded with the page), and packs/*.pack, the pictures of each
# density and language and the whole fonts, which the game fetches for its player (make_packs.py).
# The page itself is web/index.html (scripts/web copies it).
#
# The web host is the desktop's (its questions drawn in the canvas, the name asked by the
# browser), so the parts of host/desktop that do not use SDL are compiled in.
set(ZERB_WEB_HOST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/web/BrowserDialogs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/CommandLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/DesktopControls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/DesktopHost.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/InWindowQuestions.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/NotificationStore.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/QuestionPanel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/desktop/StateDump.cpp)
add_executable(zerb_web ${ZERB_WEB_HOST_SOURCES})
set_target_properties(zerb_web PROPERTIES OUTPUT_NAME zerb SUFFIX .js)
target_include_directories(zerb_web PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(zerb_web PRIVATE zerb_game zerb_engine_web zerb_engine CLI11::CLI11)
# CLI11 reports a wrong option by throwing; only the command line's reader catches, so only it
# pays for exceptions in WebAssembly.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/desktop/CommandLine.cpp PROPERTIES COMPILE_OPTIONS -fexceptions)

# The packs, made again when a resource or a text of the game changes (the letters of the texts
# decide what the first download's system font holds).
file(GLOB_RECURSE ZERB_PACKED_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/*)
file(GLOB_RECURSE ZERB_TEXT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
     ${PROJECT_SOURCE_DIR}/host/*.cpp ${PROJECT_SOURCE_DIR}/host/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
     ${PROJECT_SOURCE_DIR}/engine/*.h)
set(ZERB_PACKS ${CMAKE_CURRENT_BINARY_DIR}/packs)
add_custom_command(
  OUTPUT ${ZERB_PACKS}/made
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/make_packs.py ${PROJECT_SOURCE_DIR}/Resources ${ZERB_PACKS}
          --language en --text-from ${PROJECT_SOURCE_DIR}/game --text-from ${PROJECT_SOURCE_DIR}/host
          --text-from ${PROJECT_SOURCE_DIR}/engine
  COMMAND ${CMAKE_COMMAND} -E touch ${ZERB_PACKS}/made
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/make_packs.py ${ZERB_PACKED_FILES} ${ZERB_TEXT_SOURCES}
  COMMENT "Packing the game's files for the page"
  VERBATIM)
add_custom_target(zerb_web_packs DEPENDS ${ZERB_PACKS}/made)
add_dependencies(zerb_web zerb_web_packs)

# Besides main, the functions the page calls: its hooks for tests, and the allocator for texts.
set(ZERB_WEB_EXPORTS _main,_malloc,_free,_zerb_step,_zerb_frame,_zerb_state_json)
target_link_options(zerb_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=${ZERB_WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--preload-file ${ZERB_PACKS}/core@/Resources")
set_property(TARGET zerb_web APPEND PROPERTY LINK_DEPENDS ${ZERB_PACKS}/made)
