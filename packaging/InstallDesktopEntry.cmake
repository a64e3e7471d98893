# SPDX-License-Identifier: GPL-3.0-or-later
# Runs at install time, so that Exec= and Path= name the prefix actually installed to
# (cmake --install --prefix, or /usr inside the Debian package), never the configured one.
# Expects DESKTOP_TEMPLATE, DESKTOP_STAGING_DIR, BIN_DIR, DATA_DIR and APPLICATIONS_DIR.

function(full_install_path relative result)
    if(IS_ABSOLUTE "${relative}")
        set(path "${relative}")
    else()
        set(path "${CMAKE_INSTALL_PREFIX}/${relative}")
    endif()
    # A relative --prefix would make a menu entry that depends on where it is started.
    get_filename_component(path "${path}" ABSOLUTE)
    set(${result} "${path}" PARENT_SCOPE)
endfunction()

full_install_path("${BIN_DIR}/tyvorel" program)
full_install_path("${DATA_DIR}" DESKTOP_PATH)
full_install_path("${APPLICATIONS_DIR}" applications)

# Exec= has its own quoting rules; these characters would need escaping on two levels.
if(program MATCHES "[\"`$\\\\%\n]" OR DESKTOP_PATH MATCHES "[\n]")
    message(FATAL_ERROR "A desktop entry cannot name the install prefix '${CMAKE_INSTALL_PREFIX}'; choose one without \" ` $ \\ or %.")
endif()
if(program MATCHES "[^A-Za-z0-9/._+-]")
    set(DESKTOP_EXEC "\"${program}\"")
else()
    set(DESKTOP_EXEC "${program}")
endif()

# One staging file per prefix, so a package build and a plain install can run side by side.
string(MD5 prefixHash "${CMAKE_INSTALL_PREFIX}")
set(staged "${DESKTOP_STAGING_DIR}/${prefixHash}/tyvorel.desktop")
configure_file("${DESKTOP_TEMPLATE}" "${staged}" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${staged}")
