# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build BUILD_DIR into the staging directory STAGE (DESTDIR, with the prefix
# /usr that the Debian package uses) and checks that it holds exactly the files listed in
# EXPECTED, that the program is executable, and that the desktop entry and the AppStream
# metadata name the installed program and icon.
# cmake -DBUILD_DIR=... -DSTAGE=... -DEXPECTED=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${log}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT found)
file(STRINGS ${EXPECTED} expected)
list(SORT expected)
if(NOT found STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${found})
    set(extra ${found})
    list(REMOVE_ITEM extra ${expected})
    string(REPLACE ";" "\n  " missing "${missing}")
    string(REPLACE ";" "\n  " extra "${extra}")
    message(FATAL_ERROR "The staged install differs from ${EXPECTED}.\n"
                        "Missing:\n  ${missing}\nNot expected:\n  ${extra}")
endif()

execute_process(COMMAND test -x ${STAGE}/usr/bin/trameline RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${STAGE}/usr/bin/trameline is not executable")
endif()
# The menu entry starts the installed program and shows the installed icon, at every size.
file(GLOB entry ${STAGE}/usr/share/applications/*.desktop)
# The entry and each of its actions (the workshop) start the installed program.
file(STRINGS ${entry} execs REGEX "^Exec=")
foreach(exec IN LISTS execs)
    string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
    if(NOT EXISTS ${STAGE}/usr/bin/${exec})
        message(FATAL_ERROR "The desktop entry starts '${exec}', which is not installed in usr/bin")
    endif()
    set(program ${exec})
endforeach()
file(STRINGS ${entry} icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
file(GLOB icon_dirs LIST_DIRECTORIES true ${STAGE}/usr/share/icons/hicolor/*/apps)
if(NOT icon_dirs)
    message(FATAL_ERROR "No icon is installed")
endif()
foreach(dir ${icon_dirs})
    if(NOT EXISTS ${dir}/${icon}.png AND NOT EXISTS ${dir}/${icon}.svg)
        message(FATAL_ERROR "The desktop entry's icon '${icon}' is not in ${dir}")
    endif()
endforeach()
file(GLOB metainfo ${STAGE}/usr/share/metainfo/*.metainfo.xml)
file(READ ${metainfo} metadata)
if(NOT metadata MATCHES "<icon type=\"stock\">${icon}</icon>")
    message(FATAL_ERROR "The AppStream metadata does not name the icon '${icon}'")
endif()
if(NOT metadata MATCHES "<binary>${program}</binary>")
    message(FATAL_ERROR "The AppStream metadata does not name the program '${program}'")
endif()

list(LENGTH found count)
message(STATUS "${count} files installed under ${STAGE}, as expected")
