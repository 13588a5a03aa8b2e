# Writes the site's service worker with this build's version: a hash of the
# site's files, so that any change to any of them gives a new worker.
#   cmake -D SITE_DIR=... -D FILES="a;b" -D TEMPLATE=sw.js.in -D OUTPUT=sw.js -P siteversion.cmake
set(listing "")
set(LAB3_SITE_FILES "'./'")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE_DIR}/${file} hash)
    string(APPEND listing "${file} ${hash}\n")
    string(APPEND LAB3_SITE_FILES ", '${file}'")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 LAB3_SITE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
