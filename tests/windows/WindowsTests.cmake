# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of the Windows build, run under Wine: the windows preset makes wine-run.sh CTest's
# emulator. Paths handed to a test program carry Wine's Z: drive (the host's root), since a test
# that changes to a folder on C: would take /work/… for C:\work\…. Wine does not pass the
# host's QT_QPA_PLATFORM on, so the headless tests get -platform offscreen as an argument.
# QtTest's text log on the standard output stays empty under Wine, so it goes to a file that
# wine-run.sh prints once the program has ended.
function(tyvorel_add_windows_test name program)
    set(log ${TYVOREL_JUNIT_DIR}/${name}.txt)
    add_test(NAME ${name} COMMAND ${program} -o Z:${log},txt -o Z:${TYVOREL_JUNIT_DIR}/${name}.xml,junitxml ${ARGN})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TYVOREL_PRINT_LOG=${log}")
endfunction()

add_executable(tst_engine tst_engine.cpp)
target_link_libraries(tst_engine PRIVATE engine Qt6::Test)
tyvorel_add_windows_test(engine tst_engine)

# Once for a Czech user (code page 1250, the system's texts in Czech), once for an English one.
add_executable(tst_datafiles_windows tst_datafiles_windows.cpp)
target_link_libraries(tst_datafiles_windows PRIVATE datafiles Qt6::Test)
foreach(locale cs_CZ en_US)
    tyvorel_add_windows_test(datafiles.windows.${locale} tst_datafiles_windows)
    set_property(TEST datafiles.windows.${locale} APPEND PROPERTY ENVIRONMENT "LC_ALL=${locale}.UTF-8")
endforeach()

add_executable(tst_filecheck tst_filecheck.cpp)
target_link_libraries(tst_filecheck PRIVATE datafiles Qt6::Test)
target_compile_definitions(tst_filecheck PRIVATE TYVOREL_DATA_DIR="Z:${PROJECT_SOURCE_DIR}/data")
tyvorel_add_windows_test(datafiles.check tst_filecheck)

set(window_test_classes form keyboard badfiles decorations icon colours screenreader)
# These also run on the windows platform, for the fonts (below).
set(system_font_classes form decorations)
foreach(class IN LISTS window_test_classes)
    add_executable(tst_window_${class} window/tst_${class}.cpp window/WindowFixture.h window/WindowTestMain.h)
    target_link_libraries(tst_window_${class} PRIVATE window Qt6::Test)
    # A static Qt links only the platforms asked for; the program itself has the windows one.
    set(platforms Qt6::QOffscreenIntegrationPlugin)
    if(class IN_LIST system_font_classes)
        list(APPEND platforms Qt6::QWindowsIntegrationPlugin)
    endif()
    qt_import_plugins(tst_window_${class} INCLUDE ${platforms})
    target_compile_definitions(tst_window_${class} PRIVATE TYVOREL_DATA_DIR="Z:${PROJECT_SOURCE_DIR}/data"
                                                            TYVOREL_ICON_DIR="Z:${PROJECT_SOURCE_DIR}/packaging/icons")
    tyvorel_add_windows_test(window.${class} tst_window_${class} -platform offscreen)
    set_tests_properties(window.${class} PROPERTIES LABELS window)
    set_property(TEST window.${class} APPEND PROPERTY ENVIRONMENT "LC_ALL=C.UTF-8")
endforeach()
target_link_libraries(tst_window_screenreader PRIVATE Qt6::GuiPrivate) # records accessibility events

# Once more at twice the size. Wine keeps a QT_ variable of the host for itself and passes
# WINEQT_… on as QT_…; the screen's file is named without its drive, since Qt splits the
# platform's arguments at colons (the test starts on Z:, where the path leads).
foreach(class IN LISTS window_test_classes)
    tyvorel_add_windows_test(window.${class}.scale2 tst_window_${class}
                             -platform offscreen:configfile=${TYVOREL_HIDPI_SCREEN})
    set_tests_properties(window.${class}.scale2 PROPERTIES LABELS window)
    set_property(TEST window.${class}.scale2 APPEND PROPERTY ENVIRONMENT "LC_ALL=C.UTF-8;WINEQT_SCALE_FACTOR=2;TYVOREL_EXPECTED_DPR=2")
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
                     $<TARGET_FILE:tst_window_${class}> -platform windows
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
