# SPDX-License-Identifier: GPL-3.0-or-later
# What only the Windows build's tests have, run under Wine beside the shared ones that
# tests/CMakeLists.txt registers.

# Once for a Czech user (code page 1250, the system's texts in Czech), once for an English one.
tyvorel_add_test_program(tyvorel_tst_datafiles_windows tst_datafiles_windows.cpp tyvorel_datafiles)
foreach(locale cs_CZ en_US)
    tyvorel_add_test(datafiles.windows.${locale} tyvorel_tst_datafiles_windows)
    set_property(TEST datafiles.windows.${locale} APPEND PROPERTY ENVIRONMENT "LC_ALL=${locale}.UTF-8")
    set_tests_properties(datafiles.windows.${locale} PROPERTIES LABELS datafiles)
endforeach()

# These also run on the windows platform, for the fonts (below).
set(system_font_classes form decorations)
# A static Qt links only the platforms asked for; the program itself has the windows one.
foreach(class IN LISTS window_test_classes)
    set(platforms Qt6::QOffscreenIntegrationPlugin)
    if(class IN_LIST system_font_classes)
        list(APPEND platforms Qt6::QWindowsIntegrationPlugin)
    endif()
    qt_import_plugins(tyvorel_tst_window_${class} INCLUDE ${platforms})
endforeach()

# The fonts as the program itself gets them: the windows platform asks the system's own list
# (Wine's faces and the host's), where the offscreen one knows only the fonts the program
# registers. On Xvfb, as the windowed program needs a display.
set(system_font_cases_form everyLetterIsInTheFont lookAlikesStandInForAMissingFace)
set(system_font_cases_decorations rowNumbers aTextReplacesWhatItCovers)
foreach(class IN LISTS system_font_classes)
    set(name window.${class}.system-fonts)
    add_test(NAME ${name}
             COMMAND xvfb-run -a -s "-screen 0 1024x768x24" ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-run.sh
                     $<TARGET_FILE:tyvorel_tst_window_${class}> -platform windows
                     -o Z:${TYVOREL_JUNIT_DIR}/${name}.txt,txt -o Z:${TYVOREL_JUNIT_DIR}/${name}.xml,junitxml
                     ${system_font_cases_${class}})
    set_tests_properties(${name} PROPERTIES LABELS window
                         ENVIRONMENT "LC_ALL=C.UTF-8;TYVOREL_PRINT_LOG=${TYVOREL_JUNIT_DIR}/${name}.txt")
endforeach()

# The program on an X server under Wine, and its MSI installed, upgraded and removed.
add_test(NAME windows.program
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/program.sh ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine-run.sh
                 $<TARGET_FILE:tyvorel> ${PROJECT_SOURCE_DIR}/data
                 ${PROJECT_BINARY_DIR}/tyvorel-${PROJECT_VERSION}-x64.msi ${PROJECT_BINARY_DIR}/wine-window.png
                 ${PROJECT_BINARY_DIR}/packaging/windows/make-packages.sh)
set_tests_properties(windows.program PROPERTIES LABELS desktop TIMEOUT 600)
