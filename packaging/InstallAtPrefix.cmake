# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time, so that every folder it writes down is one of the prefix actually
# installed to (cmake --install --prefix, or /usr inside the Debian package), never the
# configured one. Installs the teachers' files, the launcher and the desktop entry, and
# strips the program fully when asked to strip.
# Expects SOURCE_DIR, STAGING_DIR, DATA_SOURCE_DIR, DATA_FILES, APP_ID, BIN_DIR,
# LIBEXEC_DIR, APPLICATIONS_DIR and STRIP.
include("${SOURCE_DIR}/TyvorelConfigDir.cmake")

function(full_install_path relative result)
    if(IS_ABSOLUTE "${relative}")
        set(path "${relative}")
    else()
        set(path "${CMAKE_INSTALL_PREFIX}/${relative}")
    endif()
    # A relative --prefix would make a launcher that depends on where it is started.
    get_filename_component(path "${path}" ABSOLUTE)
    set(${result} "${path}" PARENT_SCOPE)
endfunction()

# The words of a shell command, each quoted so that the shell takes it as it stands.
function(shell_words result)
    set(words "")
    foreach(word IN LISTS ARGN)
        string(REPLACE "'" "'\\''" word "${word}")
        string(APPEND words " '${word}'")
    endforeach()
    string(STRIP "${words}" words)
    set(${result} "${words}" PARENT_SCOPE)
endfunction()

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
full_install_path("${BIN_DIR}" bin_dir)
full_install_path("${LIBEXEC_DIR}/tyvorel/tyvorel" program)
full_install_path("${APPLICATIONS_DIR}" applications)
tyvorel_config_dir("${prefix}" config_dir)

if(CMAKE_INSTALL_DO_STRIP)
    # The package's binary carries no compiler comments or notes, which strip alone keeps.
    execute_process(COMMAND "${STRIP}" --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

set(data_files "")
foreach(name IN LISTS DATA_FILES)
    list(APPEND data_files "${DATA_SOURCE_DIR}/${name}")
endforeach()
file(INSTALL DESTINATION "${config_dir}" TYPE FILE FILES ${data_files})

# One staging folder per prefix, so a package build and a plain install can run side by side.
string(MD5 prefix_hash "${prefix}")
set(staging "${STAGING_DIR}/${prefix_hash}")

shell_words(LAUNCHER_PROGRAM "${program}")
shell_words(LAUNCHER_CONFIG_DIR "${config_dir}")
shell_words(LAUNCHER_DATA_FILES ${DATA_FILES})
configure_file("${SOURCE_DIR}/tyvorel.sh.in" "${staging}/tyvorel" @ONLY)
file(INSTALL DESTINATION "${bin_dir}" TYPE PROGRAM FILES "${staging}/tyvorel")

# Menus find the command on the search path of every session; elsewhere the entry names it.
set(launcher "${bin_dir}/tyvorel")
if(bin_dir MATCHES "^(/usr|/usr/local)?/bin$")
    set(DESKTOP_EXEC tyvorel)
elseif(launcher MATCHES "[\"`$\\\\%\n]" OR config_dir MATCHES "[\n]")
    # Exec= has its own quoting rules; these characters would need escaping on two levels.
    message(FATAL_ERROR "A desktop entry cannot name the install prefix '${prefix}'; choose one without \" ` $ \\ or %.")
elseif(launcher MATCHES "[^A-Za-z0-9/._+-]")
    set(DESKTOP_EXEC "\"${launcher}\"")
else()
    set(DESKTOP_EXEC "${launcher}")
endif()
set(DESKTOP_PATH "${config_dir}")
configure_file("${SOURCE_DIR}/tyvorel.desktop.in" "${staging}/${APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${staging}/${APP_ID}.desktop")
file(REMOVE_RECURSE "${staging}")
