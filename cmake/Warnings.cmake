# Warnings every target of the project compiles with.
option(GAME_WERROR "Treat warnings as errors" ON)
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2
  $<$<BOOL:${GAME_WERROR}>:-Werror>)

# GCC 12 at -O3 reports false overlaps, over-reads and overflows inside the
# standard library's own inlined code: -Wrestrict when a literal is prepended
# to a temporary string ("a" + s, its bug 105651), -Wstringop-overread when two
# byte vectors are compared, -Wstringop-overflow when a vector grows by an
# initializer list. They are faults of that compiler, mended in GCC 13; left
# on, the optimised build stops on correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(project_warnings INTERFACE -Wno-restrict -Wno-stringop-overread
                                                   -Wno-stringop-overflow)
endif()
