# SPDX-License-Identifier: GPL-3.0-or-later
# Fails while a catalogue of messages lacks a translation: a message the sources say that it does
# not hold, one still marked unfinished or left empty, or one the sources no longer say. lupdate
# brings a copy of each catalogue up to date, as the lupdate target would, and the copy is read;
# the catalogue itself is left as it is.
# Usage: cmake -DSETTINGS=<settings.cmake, written by tests/CMakeLists.txt> -P check-translations.cmake
include(${SETTINGS})
file(MAKE_DIRECTORY ${scratch})
set(sources_file ${scratch}/sources.lst)
list(JOIN sources "\n" source_lines)
file(WRITE ${sources_file} "${source_lines}\n")

set(failed FALSE)
foreach(catalogue IN LISTS catalogues)
    get_filename_component(name ${catalogue} NAME)
    set(copy ${scratch}/${name})
    file(COPY_FILE ${catalogue} ${copy})
    execute_process(COMMAND ${lupdate} ${lupdate_options} @${sources_file} -ts ${copy}
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${said}")
    endif()
    file(READ ${copy} content)
    # Kept out of the way of CMake's lists while the messages are picked out.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" content "${content}")

    # A source text holds no "<" of its own (XML writes it &lt;), so it ends at the first one.
    set(lacking "")
    set(kinds "unfinished" "no longer in the sources" "empty")
    set(patterns "type=\"unfinished\">" "type=\"(vanished|obsolete)\">" "(></translation>|/>)")
    foreach(said pattern IN ZIP_LISTS kinds patterns)
        string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation ?${pattern}" found "${content}")
        foreach(message IN LISTS found)
            string(REGEX REPLACE "^<source>([^<]*)</source>.*$" "\\1" text "${message}")
            string(REPLACE "${semicolon}" ";" text "${text}")
            string(APPEND lacking "  \"${text}\": ${said}\n")
        endforeach()
    endforeach()

    # lrelease's own count, for what the reading above could miss.
    execute_process(COMMAND ${lrelease} ${copy} -qm ${scratch}/${name}.qm
                    RESULT_VARIABLE status OUTPUT_VARIABLE released ERROR_VARIABLE released)
    string(REGEX MATCH "([0-9]+) unfinished" unfinished "${released}")
    string(REGEX MATCH "Ignored ([0-9]+) untranslated" untranslated "${released}")
    if(NOT status EQUAL 0 OR unfinished MATCHES "^[1-9]" OR untranslated)
        string(APPEND lacking "  lrelease: ${released}")
    endif()

    if(lacking)
        message(SEND_ERROR "${name} lacks translations; build the target tyvorel_program_lupdate and "
                           "translate what it marks unfinished (removed messages it drops itself):\n${lacking}")
        set(failed TRUE)
    else()
        message(STATUS "${name}: every message translated")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "messages without translation")
endif()
