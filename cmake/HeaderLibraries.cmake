# Header-only libraries from Debian's packages, as targets: zerb::rapidxml (XML), zerb::stb
# (pictures and TrueType) and, for the web build, nlohmann_json::nlohmann_json, fmt::fmt (used
# header-only there), CLI11::CLI11 and pako's inflater (ZERB_PAKO_INFLATE, JavaScript for the page).
#
# The WebAssembly compiler must see none of the system's other headers in /usr/include (they are
# the host's C library, not the browser's), so the web build reaches these libraries through
# links to their own folders.
if(EMSCRIPTEN)
  set(ZERB_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  foreach(folder nlohmann fmt CLI rapidxml stb)
    if(NOT EXISTS /usr/include/${folder})
      message(FATAL_ERROR "/usr/include/${folder} is missing; run scripts/setup --web")
    endif()
    file(MAKE_DIRECTORY ${ZERB_WEB_INCLUDE})
    file(CREATE_LINK /usr/include/${folder} ${ZERB_WEB_INCLUDE}/${folder} SYMBOLIC)
  endforeach()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ZERB_WEB_INCLUDE})
  add_library(fmt::fmt INTERFACE IMPORTED)
  target_include_directories(fmt::fmt SYSTEM INTERFACE ${ZERB_WEB_INCLUDE})
  target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${ZERB_WEB_INCLUDE})
  set(RAPIDXML_INCLUDE_DIR ${ZERB_WEB_INCLUDE})
  set(STB_INCLUDE_DIR ${ZERB_WEB_INCLUDE})
  find_file(ZERB_PAKO_INFLATE pako_inflate.min.js PATHS /usr/share/nodejs/pako/dist NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
else()
  find_path(RAPIDXML_INCLUDE_DIR rapidxml/rapidxml.hpp REQUIRED)
  find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
endif()

add_library(zerb_rapidxml INTERFACE)
target_include_directories(zerb_rapidxml SYSTEM INTERFACE ${RAPIDXML_INCLUDE_DIR})
add_library(zerb::rapidxml ALIAS zerb_rapidxml)
add_library(zerb_stb INTERFACE)
target_include_directories(zerb_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(zerb::stb ALIAS zerb_stb)
