# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the manual page PAGE with man (MAN), which must print no warning.
# cmake -DMAN=... -DPAGE=... -P CheckManualPage.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                        ${MAN} --warnings -l ${PAGE}
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings -l ${PAGE} (status ${status}):\n${warnings}")
endif()
if(NOT page MATCHES "trameline - animer les chronogrammes")
    message(FATAL_ERROR "The manual page does not read as expected:\n${page}")
endif()
message(STATUS "The manual page formats without a warning")
