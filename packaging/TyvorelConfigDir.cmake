# SPDX-License-Identifier: GPL-3.0-or-later
# Where the teachers' files go for an absolute install prefix: a system install (/usr) keeps
# its configuration in /etc, any other prefix in its own etc folder. Used when packaging
# (the conffiles) and at install time (the files themselves, the launcher, the menu entry).
function(tyvorel_config_dir prefix result)
    if(prefix STREQUAL "/usr" OR prefix STREQUAL "/")
        set(${result} /etc/tyvorel PARENT_SCOPE)
    else()
        set(${result} ${prefix}/etc/tyvorel PARENT_SCOPE)
    endif()
endfunction()
