# The libraries of the browser build, built with emcc from Debian's source
# packages by cmake/web/build-deps.sh into GAME_WEB_DEPS. Each is named by its
# full path: a bare -lSDL2_mixer would make emcc switch on its own port,
# which downloads its sources.
set(GAME_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the browser build's libraries (cmake/web/build-deps.sh)")
if(NOT EXISTS "${GAME_WEB_DEPS}/.deps-stamp")
  message(FATAL_ERROR "The browser build's libraries are missing from ${GAME_WEB_DEPS}: "
                      "run scripts/web (or cmake/web/build-deps.sh ${GAME_WEB_DEPS})")
endif()

function(game_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${GAME_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

game_web_library(ZLIB::ZLIB libz.a "${GAME_WEB_DEPS}/include")
# The engine's resources inflate with libdeflate where the build has it.
game_web_library(libdeflate::libdeflate libdeflate.a "${GAME_WEB_DEPS}/include")
game_web_library(PNG::PNG libpng.a "${GAME_WEB_DEPS}/include")
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)
game_web_library(tinyxml2::tinyxml2 libtinyxml2.a "${GAME_WEB_DEPS}/include")
game_web_library(SDL2::SDL2 libSDL2.a "${GAME_WEB_DEPS}/include/SDL2")
game_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${GAME_WEB_DEPS}/include/SDL2")
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
# A system folder, as /usr/include is on the desktop: its warnings are not ours.
set(RAPIDJSON_INCLUDE_DIR "${GAME_WEB_DEPS}/rapidjson")
include_directories(SYSTEM "${RAPIDJSON_INCLUDE_DIR}")
# fast_float (libfast-float-dev) is headers only: a copy of the installed ones
# in a folder of its own, so that the browser build sees no other desktop header.
if(NOT EXISTS /usr/include/fast_float/fast_float.h)
  message(FATAL_ERROR "fast_float is missing: scripts/setup installs libfast-float-dev")
endif()
file(COPY /usr/include/fast_float DESTINATION "${CMAKE_BINARY_DIR}/fast-float")
include_directories(SYSTEM "${CMAKE_BINARY_DIR}/fast-float")

# One thread: the page needs no cross-origin isolation to run.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
