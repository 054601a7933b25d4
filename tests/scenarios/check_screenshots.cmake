# Runs the built game headless on each of SCRIPTS (comma-separated) in FOLDER,
# then checks that every file the scripts' `screenshot` lines name is there
# and is a 960 × 540 PNG. A script whose first line is `# options: ...` runs
# with those runner options (`--debug-shapes`, `--set KEY=VALUE`, ...).
#   cmake -D GAME=<game> -D SCRIPTS=<script>[,<script>...] -D FOLDER=<folder> -P check_screenshots.cmake
cmake_policy(SET CMP0057 NEW)
foreach(variable GAME SCRIPTS FOLDER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_screenshots: ${variable} is not set")
  endif()
endforeach()
string(REPLACE "," ";" scripts "${SCRIPTS}")

file(MAKE_DIRECTORY ${FOLDER})
set(all_pictures)
foreach(script IN LISTS scripts)
  file(STRINGS ${script} lines REGEX "^[ \t]*screenshot[ \t]")
  set(pictures)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*screenshot[ \t]+([^ \t#]+).*$" "\\1" picture "${line}")
    list(APPEND pictures ${picture})
  endforeach()
  if(NOT pictures)
    message(FATAL_ERROR "check_screenshots: ${script} takes no pictures")
  endif()
  foreach(picture IN LISTS pictures)
    if(picture IN_LIST all_pictures)
      message(FATAL_ERROR "check_screenshots: ${picture} is taken by two scripts")
    endif()
    # Pictures of an earlier run must not pass for this one's.
    file(REMOVE ${FOLDER}/${picture})
  endforeach()
  list(APPEND all_pictures ${pictures})

  set(options)
  file(STRINGS ${script} first LIMIT_COUNT 1)
  if(first MATCHES "^# options:(.*)$")
    separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
  execute_process(
    COMMAND ${GAME} --headless ${options} --script ${script}
    WORKING_DIRECTORY ${FOLDER}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(JOIN " " shown ${options})
    message(FATAL_ERROR
      "check_screenshots: game --headless ${shown} --script ${script} ended with ${status}")
  endif()
endforeach()

# A PNG begins with its signature and the IHDR chunk, whose first fields are
# the width and the height as big-endian 32-bit numbers: 960 = 0x3c0, 540 = 0x21c.
set(expected "89504e470d0a1a0a0000000d49484452000003c00000021c")
foreach(picture IN LISTS all_pictures)
  set(file ${FOLDER}/${picture})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "check_screenshots: ${file} was not written")
  endif()
  file(READ ${file} header LIMIT 24 HEX)
  if(NOT header STREQUAL expected)
    message(FATAL_ERROR "check_screenshots: ${file} is not a 960 x 540 PNG (it begins ${header})")
  endif()
  message(STATUS "${file}: a 960 x 540 PNG")
endforeach()
