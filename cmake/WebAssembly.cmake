# SPDX-License-Identifier: GPL-3.0-or-later
# Every compile and link option of the program in its WebAssembly build, in one place, chosen
# for the size each pupil downloads: -Oz throughout, asyncify only where a modal box can wait,
# the small allocator, and no names or assertions (a release build type carries neither).

# Our code throws (the guarded handlers, the error box): catching must stay on, where Qt's
# link options turn it off after anything a target asks for.
get_target_property(qt_platform_link_options Qt6::Platform INTERFACE_LINK_OPTIONS)
list(REMOVE_ITEM qt_platform_link_options "SHELL:-s DISABLE_EXCEPTION_CATCHING=1")
set_target_properties(Qt6::Platform PROPERTIES INTERFACE_LINK_OPTIONS "${qt_platform_link_options}")

# A modal box waits in a nested event loop, which the browser allows only by unwinding and
# later rewinding the stack (asyncify). Only the functions of the list are built for it;
# emscripten reads one name a line, so the list's comments stay out of the copy it reads.
function(tyvorel_asyncify_list source copy)
    file(STRINGS ${source} functions REGEX "^[^#]")
    foreach(function IN LISTS functions)
        foreach(pair "(;)" "<;>")
            list(GET pair 0 open)
            list(GET pair 1 close)
            string(REGEX MATCHALL "[${open}]" opened "${function}")
            string(REGEX MATCHALL "[${close}]" closed "${function}")
            list(LENGTH opened opened)
            list(LENGTH closed closed)
            if(NOT opened EQUAL closed OR function MATCHES "[.]")
                message(FATAL_ERROR "${source}: \"${function}\" leaves a bracket open or holds a \".\"")
            endif()
        endforeach()
    endforeach()
    list(JOIN functions "\n" functions)
    # Written only when it changes, so that configuring again does not link again.
    file(CONFIGURE OUTPUT ${copy} CONTENT "${functions}\n" @ONLY)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The options for one of our targets; the program's libraries get the compile part, a
# program both.
function(tyvorel_web_options target)
    target_compile_options(${target} PRIVATE -fexceptions -Oz)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
        return()
    endif()
    set(list_copy ${PROJECT_BINARY_DIR}/asyncify-functions.txt)
    tyvorel_asyncify_list(${PROJECT_SOURCE_DIR}/cmake/asyncify-functions.txt ${list_copy})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list_copy})
    # A name of the list that matches no function fails the link: it has gone stale.
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/asyncify-link.sh)
    target_link_options(${target} PRIVATE -fexceptions -Oz
        "SHELL:-s ASYNCIFY" "SHELL:-s ASYNCIFY_ONLY=@${list_copy}"
        # The smaller allocator; the drill allocates little and rarely.
        "SHELL:-s MALLOC=emmalloc"
        # The page writes the data files and the fonts into the file system and sets LANG while
        # main waits for them; the browser tests read the probe's text. After Qt's own list,
        # which this one replaces.
        "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,UTF8ToString,FS,ENV,addRunDependency,removeRunDependency")
endfunction()
