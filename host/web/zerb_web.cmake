# The page's program: zerb.js with zerb.wasm beside it, and zerb.data, the package of the game's
# files that the page downloads first. The page itself is web/index.html (scripts/web copies it).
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

# Besides main, the functions the page calls: its hooks for tests, and the allocator for texts.
set(ZERB_WEB_EXPORTS _main,_malloc,_free,_zerb_step,_zerb_frame,_zerb_state_json)
target_link_options(zerb_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=${ZERB_WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Resources@/Resources"
  # The pictures at twice the density stay at home until the game picks them for such screens:
  # they would double the download.
  "SHELL:--exclude-file */Resources/2x")
set_property(TARGET zerb_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/Resources)
