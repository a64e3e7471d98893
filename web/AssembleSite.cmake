# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a script (web/CMakeLists.txt): lays out SITE from the program in PROGRAM_DIR, the
# page in PAGES and the DATA, FONTS and ICONS files, names the service worker's cache after
# what the site holds, and zips the folder as tyvorel/ into ZIP.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/fonts ${SITE}/icons)
file(COPY ${PROGRAM_DIR}/tyvorel.js ${PROGRAM_DIR}/tyvorel.wasm ${PROGRAM_DIR}/qtloader.js
          ${PAGES}/index.html ${PAGES}/tyvorel-page.css ${PAGES}/tyvorel-page.js ${PAGES}/manifest.webmanifest
          ${DATA}
     DESTINATION ${SITE})
file(COPY ${FONTS} DESTINATION ${SITE}/fonts)
file(COPY ${ICONS} DESTINATION ${SITE}/icons)

# The page counts a compressed download by the bytes it unpacks, against each file's size here.
set(sizes "")
foreach(file tyvorel.js tyvorel.wasm fonts/tahoma.ttf fonts/LiberationMono-Regular.ttf)
    file(SIZE ${SITE}/${file} size)
    string(APPEND sizes "'${file}': ${size}, ")
endforeach()
file(READ ${SITE}/tyvorel-page.js page)
string(REPLACE "/* @TYVOREL_SIZES@ */" "${sizes}" page "${page}")
file(WRITE ${SITE}/tyvorel-page.js "${page}")

# A new build gets a new cache, which replaces the old shell; an unchanged one keeps it. The
# data files are left out: they are the teacher's, fetched from the network whenever it answers.
file(GLOB_RECURSE shell RELATIVE ${SITE} ${SITE}/*)
list(SORT shell)
set(digests "")
foreach(file IN LISTS shell)
    get_filename_component(name ${file} NAME)
    if(NOT name MATCHES "\\.txt$")
        file(SHA256 ${SITE}/${file} digest)
        string(APPEND digests "${file} ${digest}\n")
    endif()
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING ${build_id} 0 16 TYVOREL_BUILD_ID)
configure_file(${PAGES}/sw.js.in ${SITE}/sw.js @ONLY)

# In the zip the folder is called tyvorel/, the name it is likely to get on a school's server.
set(staging ${SITE}-zip)
file(REMOVE_RECURSE ${staging})
file(MAKE_DIRECTORY ${staging})
file(COPY ${SITE}/ DESTINATION ${staging}/tyvorel)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip tyvorel
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${staging})
