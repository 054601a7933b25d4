# Runs the built game headless on SCRIPT in FOLDER, then checks that every
# file the script's `screenshot` lines name is there and is a 960 × 540 PNG.
#   cmake -D GAME=<game> -D SCRIPT=<script> -D FOLDER=<folder> -P check_screenshots.cmake
foreach(variable GAME SCRIPT FOLDER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_screenshots: ${variable} is not set")
  endif()
endforeach()

file(STRINGS ${SCRIPT} lines REGEX "^[ \t]*screenshot[ \t]")
set(pictures)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[ \t]*screenshot[ \t]+([^ \t#]+).*$" "\\1" picture "${line}")
  list(APPEND pictures ${picture})
endforeach()
if(NOT pictures)
  message(FATAL_ERROR "check_screenshots: ${SCRIPT} takes no pictures")
endif()

# Pictures of an earlier run must not pass for this one's.
file(MAKE_DIRECTORY ${FOLDER})
foreach(picture IN LISTS pictures)
  file(REMOVE ${FOLDER}/${picture})
endforeach()

execute_process(
  COMMAND ${GAME} --headless --script ${SCRIPT}
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_screenshots: game --headless --script ${SCRIPT} ended with ${status}")
endif()

# A PNG begins with its signature and the IHDR chunk, whose first fields are
# the width and the height as big-endian 32-bit numbers: 960 = 0x3c0, 540 = 0x21c.
set(expected "89504e470d0a1a0a0000000d49484452000003c00000021c")
foreach(picture IN LISTS pictures)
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
