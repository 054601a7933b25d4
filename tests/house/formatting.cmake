# Every source of the project formatted as .clang-format says: clang-format
# --dry-run -Werror over the C++ sources of the folders below. Run as:
# cmake -DSOURCE_DIR=<root> -DCLANG_FORMAT=<program or empty> -P formatting.cmake.
# Without clang-format it says so and the suite counts the test as skipped.
if(NOT CLANG_FORMAT)
  message("Formatting: skipped: clang-format is missing (scripts/setup installs it)")
  return()
endif()
set(sources)
foreach(folder IN ITEMS app bench engine fuzz game host tests tools)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND sources ${found})
endforeach()
list(LENGTH sources count)
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${sources}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  # One line per place that differs; the files, once each, at the end.
  string(REGEX MATCHALL "[^\n]*: (warning|error): code should be clang-formatted" places "${said}")
  set(files)
  foreach(place IN LISTS places)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${place}")
    string(REPLACE "${SOURCE_DIR}/" "" file "${file}")
    list(APPEND files "${file}")
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n  " listed)
  message("${said}")
  message(FATAL_ERROR "Not formatted as .clang-format says (clang-format -i them):\n  ${listed}")
endif()
message("Formatting: the ${count} sources are formatted as .clang-format says.")
