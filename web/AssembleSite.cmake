# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a script (web/CMakeLists.txt): lays out SITE from the program in PROGRAM_DIR, the
# page in PAGES and the DATA, FONTS and ICONS files, writes what the page and the worker must
# know of them (tyvorel-site.js, with DATA_SIZE_LIMIT), names the service worker's cache after
# what the site holds, zips the folder as tyvorel/ into ZIP, and its files at the root with a
# SCORM 1.2 manifest into SCORM_ZIP.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/fonts ${SITE}/icons)
file(COPY ${PROGRAM_DIR}/tyvorel.js ${PROGRAM_DIR}/tyvorel.wasm ${PROGRAM_DIR}/qtloader.js
          ${PAGES}/index.html ${PAGES}/tyvorel-page.css ${PAGES}/tyvorel-page.js ${PAGES}/tyvorel-lms.js
          ${PAGES}/tyvorel-a11y.js
          ${PAGES}/manifest.webmanifest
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

# The facts as JavaScript: quoted names, the fonts as { url, path }, and the shell as laid out
# here (with tyvorel-site.js itself and the folder's own address), the data files left out.
set(SITE_DATA_FILES "")
foreach(file IN LISTS DATA)
    get_filename_component(name ${file} NAME)
    list(APPEND SITE_DATA_FILES "'${name}'")
endforeach()
set(SITE_FONTS "")
foreach(file IN LISTS FONTS)
    get_filename_component(name ${file} NAME)
    list(APPEND SITE_FONTS "{ url: 'fonts/${name}', path: '${file}' }")
endforeach()
file(GLOB_RECURSE laid_out RELATIVE ${SITE} ${SITE}/*)
set(SITE_SHELL "'./'" "'tyvorel-site.js'")
foreach(file IN LISTS laid_out)
    if(NOT file MATCHES "\\.txt$")
        list(APPEND SITE_SHELL "'${file}'")
    endif()
endforeach()
list(SORT SITE_SHELL)
set(SITE_DATA_FILE_SIZE_LIMIT ${DATA_SIZE_LIMIT})
foreach(list SITE_DATA_FILES SITE_FONTS SITE_SHELL)
    list(JOIN ${list} ", " ${list})
endforeach()
configure_file(${PAGES}/tyvorel-site.js.in ${SITE}/tyvorel-site.js @ONLY)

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

# A learning management system wants the manifest at the zip's root, listing every file.
file(GLOB_RECURSE site_files RELATIVE ${SITE} ${SITE}/*)
list(SORT site_files)
set(FILE_ELEMENTS "")
foreach(file IN LISTS site_files)
    string(REPLACE "&" "&amp;" file "${file}")
    string(REPLACE "<" "&lt;" file "${file}")
    string(REPLACE "\"" "&quot;" file "${file}")
    string(APPEND FILE_ELEMENTS "      <file href=\"${file}\"/>\n")
endforeach()
set(staging ${SITE}-scorm)
file(REMOVE_RECURSE ${staging})
file(COPY ${SITE}/ DESTINATION ${staging})
configure_file(${PAGES}/imsmanifest.xml.in ${staging}/imsmanifest.xml @ONLY)
file(GLOB entries RELATIVE ${staging} ${staging}/*)
list(SORT entries)
file(REMOVE ${SCORM_ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${SCORM_ZIP} --format=zip ${entries}
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${staging})
