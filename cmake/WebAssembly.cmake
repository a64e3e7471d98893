# SPDX-License-Identifier: GPL-3.0-or-later
# Compile and link options of the WebAssembly build, chosen for the size the browser fetches:
# -Oz throughout, asyncify only where a modal box can wait, the small allocator, and no
# names or assertions (a release build type carries neither).

# Our libraries are compiled by the time the program links, wherever the call stands, so the
# compile options reach them through the program's link libraries, walked at the end of the
# configuration.
function(tyvorel_web_compile_options target)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(TARGET ${library})
            get_target_property(imported ${library} IMPORTED)
            get_target_property(done ${library} TYVOREL_WEB_OPTIONS)
            if(NOT imported AND NOT done)
                set_target_properties(${library} PROPERTIES TYVOREL_WEB_OPTIONS ON)
                target_compile_options(${library} PRIVATE ${ARGN})
                tyvorel_web_compile_options(${library} ${ARGN})
            endif()
        endif()
    endforeach()
endfunction()

function(tyvorel_web_options target)
    # The handlers' guard catches what they throw: without exception support the first throw
    # aborts the page.
    set(compile_options -fexceptions -Oz)
    target_compile_options(${target} PRIVATE ${compile_options})
    # A deferred call reads its arguments when it runs: they are written out now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                              CALL tyvorel_web_compile_options [[${target}]] ${compile_options})")

    # A modal box waits in a nested event loop, which the browser allows only by unwinding and
    # later rewinding the stack (asyncify). Only the functions of the list are built for it;
    # emscripten reads one name a line, so the list's comments stay out of the copy it reads.
    set(list_source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/asyncify-functions.txt)
    set(list_read ${PROJECT_BINARY_DIR}/asyncify-functions.txt)
    file(STRINGS ${list_source} functions REGEX "^[^#]")
    foreach(function IN LISTS functions)
        foreach(pair "(;)" "<;>")
            list(GET pair 0 open)
            list(GET pair 1 close)
            string(REGEX MATCHALL "[${open}]" opened "${function}")
            string(REGEX MATCHALL "[${close}]" closed "${function}")
            list(LENGTH opened opened)
            list(LENGTH closed closed)
            if(NOT opened EQUAL closed OR function MATCHES "[.]")
                message(FATAL_ERROR "${list_source}: \"${function}\" leaves a bracket open or holds a \".\"")
            endif()
        endforeach()
    endforeach()
    list(JOIN functions "\n" functions)
    # Written only when it changes, so that configuring again does not link again.
    file(CONFIGURE OUTPUT ${list_read} CONTENT "${functions}\n" @ONLY)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_source})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list_read})
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/asyncify-link.sh)
    # Registered wherever the web build enables testing.
    add_test(NAME web_asyncify_list_check
             COMMAND ${PROJECT_SOURCE_DIR}/tests/web/asyncify_list_check.sh
                     ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/asyncify-link.sh ${CMAKE_CXX_COMPILER})

    # emmalloc is the smaller allocator; the drill allocates little and rarely.
    target_link_options(${target} PRIVATE -fexceptions -Oz -sASYNCIFY "-sASYNCIFY_ONLY=@${list_read}"
                        -sMALLOC=emmalloc)
    # The page writes the data files into the file system and sets the environment before main.
    set_target_properties(${target} PROPERTIES QT_WASM_EXTRA_EXPORTED_METHODS "FS,ENV,UTF8ToString")
endfunction()
