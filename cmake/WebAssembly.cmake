# SPDX-License-Identifier: GPL-3.0-or-later
# Every compile and link option of the program in its WebAssembly build, in one place.

# Our code throws (the guarded handlers, the error box): catching must stay on, where Qt's
# link options turn it off after anything a target asks for.
get_target_property(qt_platform_link_options Qt6::Platform INTERFACE_LINK_OPTIONS)
list(REMOVE_ITEM qt_platform_link_options "SHELL:-s DISABLE_EXCEPTION_CATCHING=1")
set_target_properties(Qt6::Platform PROPERTIES INTERFACE_LINK_OPTIONS "${qt_platform_link_options}")

# The options for one of our targets; the program's libraries get the compile part, the
# program itself both.
function(tyvorel_web_options target)
    target_compile_options(${target} PRIVATE -fexceptions)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
        return()
    endif()
    target_link_options(${target} PRIVATE -fexceptions
        # A modal box (QMessageBox::exec) waits in a nested event loop, which the browser's
        # one thread allows only with asyncify.
        "SHELL:-s ASYNCIFY"
        # Every byte is downloaded by each pupil.
        -Oz
        # The page writes the data files and the fonts into the file system and sets LANG while
        # main waits for them. After Qt's own list, which this one replaces.
        "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,FS,ENV,addRunDependency,removeRunDependency")
endfunction()
