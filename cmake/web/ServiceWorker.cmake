# Writes the page's service worker (cmake -P): the template with the build's
# version and the SHA-256 digest of each of the page's files.
#
#   cmake -DPAGE_DIR=... -DTEMPLATE=... -DFILES=index.html,index.js,... -P ServiceWorker.cmake
#
# The version is the digest of the file list with their digests: any change
# to any file makes a new one. The worker is rewritten only when it changes.
foreach(variable PAGE_DIR TEMPLATE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ServiceWorker.cmake: ${variable} is not set")
  endif()
endforeach()

string(REPLACE "," ";" FILES "${FILES}")
set(listing "")
set(entries "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${PAGE_DIR}/${name}")
    message(FATAL_ERROR "ServiceWorker.cmake: the page has no ${name}")
  endif()
  file(SHA256 "${PAGE_DIR}/${name}" digest)
  string(APPEND listing "${name} ${digest}\n")
  if(entries)
    string(APPEND entries ",\n")
  endif()
  string(APPEND entries "  \"${name}\": \"${digest}\"")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING "${version}" 0 16 GAME_WEB_VERSION)
set(GAME_WEB_FILES "{\n${entries}\n}")
configure_file("${TEMPLATE}" "${PAGE_DIR}/service-worker.js" @ONLY)
