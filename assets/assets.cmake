# Builds the asset tree into ${GAME_ASSET_DIR} as part of the default target. The
# generator draws the pictures and synthesises the sounds from the descriptions in this
# folder and copies the hand-authored layouts; it runs again only when one of them or
# the generator itself changed (the stamp is its one declared output).
file(GLOB_RECURSE GAME_ASSET_INPUTS CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/art/*.json
  ${CMAKE_CURRENT_SOURCE_DIR}/map/*.txt
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.ExportJson)

set(GAME_ASSET_STAMP ${CMAKE_BINARY_DIR}/asset-tree.stamp)
set(GAME_CONTACT_SHEET ${CMAKE_BINARY_DIR}/contact-sheet.png)

# Under the thread sanitizer the generator runs with the suppressions for the
# drawing libraries, which are not built with it.
set(GAME_ASSETGEN_ENV)
if(GAME_SANITIZE_THREADS)
  set(GAME_ASSETGEN_ENV ${CMAKE_COMMAND} -E env
      "TSAN_OPTIONS=halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/tsan.supp")
endif()

add_custom_command(
  OUTPUT ${GAME_ASSET_STAMP}
  BYPRODUCTS ${GAME_CONTACT_SHEET}
  COMMAND ${GAME_ASSETGEN_ENV} $<TARGET_FILE:assetgen> --source ${CMAKE_CURRENT_SOURCE_DIR} --out ${GAME_ASSET_DIR}
          --contact-sheet ${GAME_CONTACT_SHEET} --stamp ${GAME_ASSET_STAMP}
  DEPENDS assetgen ${GAME_ASSET_INPUTS}
  COMMENT "Generating the asset tree in ${GAME_ASSET_DIR}"
  VERBATIM)
add_custom_target(game_assets ALL DEPENDS ${GAME_ASSET_STAMP})
