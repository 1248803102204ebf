# SPDX-License-Identifier: MIT
# Writes the service worker from its template: the files it caches, and
# the digest of their contents that names its cache.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DDIR=... -DFILES="a;b;..." -P service_worker.cmake
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND digests "${digest}")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 PAGE_DIGEST "${digests}")
string(SUBSTRING ${PAGE_DIGEST} 0 16 PAGE_DIGEST)
list(JOIN quoted ", " PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
