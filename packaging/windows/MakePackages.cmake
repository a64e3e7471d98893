# SPDX-License-Identifier: GPL-3.0-or-later
# Stages the program, the data files and the documents, then writes the zip and the MSI.
# Run by the tyvorel_windows_packages target with every path given as -D.
foreach(tool WIXL MSIBUILD)
    if(NOT ${tool})
        message(FATAL_ERROR "The MSI needs wixl and msibuild (Debian packages wixl and msitools).")
    endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
set(folder tyvorel-${VERSION})
set(root ${STAGE}/${folder})
file(MAKE_DIRECTORY ${root})

execute_process(COMMAND ${STRIP} -o ${root}/tyvorel.exe ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${STRIP} -o ${root}/tyvorel.com ${CONSOLE_PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB data_files ${DATA_DIR}/*.txt)
file(COPY ${data_files} DESTINATION ${root})

# Notepad of before 2018 shows LF-only text as one line.
foreach(document LICENSE README)
    file(READ ${${document}} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${root}/${document}.txt "${text}")
endforeach()

file(REMOVE ${ZIP} ${MSI})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${folder}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)

# wixl takes its sources from the folder it runs in.
file(COPY ${WXS} ${ICON} DESTINATION ${root})
get_filename_component(wxs_name ${WXS} NAME)
execute_process(COMMAND ${WIXL} -a x64 -D Version=${VERSION} -o ${MSI} ${wxs_name}
                WORKING_DIRECTORY ${root} COMMAND_ERROR_IS_FATAL ANY)
# What wixl cannot say: the old version is removed only after the new one is installed
# (InstallFinalize is 6600), so the data files the two share are never removed on the way; and
# an installed data file is never overwritten (256 is the 64-bit attribute, 128 NeverOverwrite),
# so an upgrade keeps a teacher's edits.
execute_process(COMMAND ${MSIBUILD} ${MSI}
                -q "UPDATE InstallExecuteSequence SET Sequence = 6650 WHERE Action = 'RemoveExistingProducts'"
                -q "UPDATE Component SET Attributes = 384 WHERE Component = 'CommandList' OR Component = 'HelpText' OR Component = 'Instructions'"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${root}/${wxs_name})
get_filename_component(icon_name ${ICON} NAME)
file(REMOVE ${root}/${icon_name})
