# SPDX-License-Identifier: GPL-3.0-or-later
# The facts that the program, the benchmarks and the browser's page all need, each read from
# its one place, so that a rename there reaches every copy at the next build:
#   TYVOREL_DATA_FILE_NAMES    the three data files' names, from datafiles/DataFileNames.h
#   TYVOREL_DATA_FILES         the shipped ones, in data/
#   TYVOREL_MAX_DATA_FILE_SIZE the most bytes a data file may hold, from datafiles/TextFile.h
#   TYVOREL_TAHOMA_FILE, TYVOREL_MONO_FONT_FILE
#                              the window's fonts where Debian keeps them (the form registers
#                              them from there, the page writes them there)
#   TYVOREL_FONT_FILES         both

set(names_header ${PROJECT_SOURCE_DIR}/datafiles/DataFileNames.h)
file(STRINGS ${names_header} name_lines REGEX "^inline constexpr std::u16string_view [A-Za-z]+FileName = u\"[^\"]+\";$")
set(TYVOREL_DATA_FILE_NAMES "")
foreach(line IN LISTS name_lines)
    string(REGEX MATCH "u\"([^\"]+)\"" name "${line}")
    list(APPEND TYVOREL_DATA_FILE_NAMES ${CMAKE_MATCH_1})
endforeach()
list(LENGTH TYVOREL_DATA_FILE_NAMES name_count)
if(NOT name_count EQUAL 3)
    message(FATAL_ERROR "${names_header}: found ${name_count} data file names (${TYVOREL_DATA_FILE_NAMES}), not 3; "
                        "cmake/SharedFacts.cmake reads lines of the form: inline constexpr std::u16string_view "
                        "<Kind>FileName = u\"<name>\";")
endif()
set(TYVOREL_DATA_FILES ${TYVOREL_DATA_FILE_NAMES})
list(TRANSFORM TYVOREL_DATA_FILES PREPEND ${PROJECT_SOURCE_DIR}/data/)

set(limits_header ${PROJECT_SOURCE_DIR}/datafiles/TextFile.h)
file(STRINGS ${limits_header} size_line REGEX "^inline constexpr qint64 MaxDataFileSize = [0-9 *]+;$")
if(NOT size_line)
    message(FATAL_ERROR "${limits_header}: no line \"inline constexpr qint64 MaxDataFileSize = <product>;\", "
                        "which cmake/SharedFacts.cmake reads")
endif()
string(REGEX MATCH "= ([0-9 *]+)" size_product "${size_line}")
math(EXPR TYVOREL_MAX_DATA_FILE_SIZE "${CMAKE_MATCH_1}")

set(TYVOREL_TAHOMA_FILE /usr/share/wine/fonts/tahoma.ttf)
set(TYVOREL_MONO_FONT_FILE /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf)
set(TYVOREL_FONT_FILES ${TYVOREL_TAHOMA_FILE} ${TYVOREL_MONO_FONT_FILE})

# Read again when either header changes.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${names_header} ${limits_header})
