# The one-way layering of the sources, read from their #include lines:
#   engine/ includes nothing of game/, host/ or app/;
#   game/ nothing of app/, of SDL or of JNI (jni.h, host/jni/);
#   host/ nothing of game/ or app/.
# Run as: cmake -DSOURCE_DIR=<root> -P layering.cmake. Lists every breach and
# fails when there is one.
set(rules
  "engine|^(game|host|app)/"
  "game|^(app/|host/jni/|SDL|jni\\.h)"
  "host|^(game|app)/")
set(breaches 0)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(SUBLIST parts 1 -1 forbidden)
  list(JOIN forbidden "|" forbidden)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
      if(included MATCHES "${forbidden}")
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        message("${name}: ${layer}/ must not include ${included}")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) against the layering")
endif()
message("The layering holds: engine, game and host include only what they may.")
