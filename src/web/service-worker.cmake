# Writes SITE/sw.js from TEMPLATE: the service worker with the list of the site's files, each with
# its bytes' SHA-256, and a cache name made of them, so that any change to the site is a new cache
# and what the worker keeps is checked to be this site's own.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# The icons that only the manifest names are fetched by a browser when it installs the site, not
# played with: kept out of the offline copy, so that a first visit does not fetch them.
list(FILTER files EXCLUDE REGEX "^icons/tavlora-(16|48|64|128|256)[.]png$")
list(SORT files)
set(hashes "")
set(listed "")
foreach(name IN LISTS files)
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
    string(APPEND listed "    [\"./${name}\", \"${hash}\"],\n")
    if(name STREQUAL "index.html")
        set(index_hash ${hash})
    endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 TAVLORA_SITE_VERSION)
set(TAVLORA_SITE_FILES "    [\"./\", \"${index_hash}\"],\n${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
