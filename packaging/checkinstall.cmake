# Installs the build tree into PREFIX and checks that a desktop would find
# lab3 there: every file at its XDG path, the names in the menu entry and the
# metadata pointing at files that were really installed, both validators
# clean, icons of the promised size and format, a manual page that renders
# without warnings, and the menu entry started through GIO with a PATH that
# lacks the prefix (under Xvfb). Every failed check is
# reported (SEND_ERROR), and any of them makes the script exit non-zero.
# Run by ctest (test "install"); the -D arguments come from CMakeLists.txt.

foreach(var BUILD_DIR PREFIX BINDIR DATADIR MANDIR APP_ID BINARY ICON_SIZE LAUNCHER X11CLOSE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "checkinstall: -D ${var}=... is missing")
    endif()
endforeach()

function(fail text)
    message(SEND_ERROR "FAILED: ${text}")
endfunction()

# A name read from an installed file must name a file installed under dir.
function(check_names_file what dir name)
    if(name STREQUAL "" OR NOT EXISTS "${PREFIX}/${dir}/${name}"
            OR IS_DIRECTORY "${PREFIX}/${dir}/${name}")
        fail("${what} '${name}' is not a file installed in ${dir}")
    endif()
endfunction()

# Runs a tool; it must exit 0 and print nothing beyond what quiet_pattern
# matches.
function(run_clean package quiet_pattern tool)
    execute_process(COMMAND ${tool} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(STRIP "${out}${err}" report)
    list(JOIN ARGN " " arguments)
    message(STATUS "${tool} ${arguments} (exit ${rc}):\n${report}")
    if(rc STREQUAL "no such file or directory")
        fail("${tool} is missing (Debian package ${package})")
    elseif(NOT rc EQUAL 0 OR NOT report MATCHES "^${quiet_pattern}$")
        fail("${tool} ${arguments} did not pass cleanly")
    endif()
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed (${rc}); is lab3 built?")
endif()

set(size_dir ${ICON_SIZE}x${ICON_SIZE})
set(icons ${DATADIR}/icons/hicolor)
set(binary ${BINDIR}/${BINARY})
set(desktop_entry ${DATADIR}/applications/${APP_ID}.desktop)
set(icon_svg ${icons}/scalable/apps/${APP_ID}.svg)
set(icon_png ${icons}/${size_dir}/apps/${APP_ID}.png)
set(metainfo ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
set(manpage ${MANDIR}/man1/${BINARY}.1.gz)
set(trace_manpage ${MANDIR}/man1/lab3-trace.1.gz)
set(ru_manpage ${MANDIR}/ru/man1/${BINARY}.1.gz)
set(ru_trace_manpage ${MANDIR}/ru/man1/lab3-trace.1.gz)
set(ru_catalogue ${DATADIR}/locale/ru/LC_MESSAGES/lab3.mo)
set(missing "")
foreach(path IN ITEMS ${binary} ${desktop_entry} ${icon_svg} ${icon_png} ${metainfo} ${manpage} ${trace_manpage}
                      ${ru_manpage} ${ru_trace_manpage} ${ru_catalogue})
    if(NOT EXISTS "${PREFIX}/${path}")
        list(APPEND missing ${path})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "not installed under ${PREFIX}: ${missing}")
endif()
execute_process(COMMAND test -x "${PREFIX}/${binary}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    fail("${binary} is not executable")
endif()
# The batch trace command sits beside the program and runs from there.
execute_process(COMMAND "${PREFIX}/${BINDIR}/lab3-trace" --version RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
    fail("${BINDIR}/lab3-trace is not installed beside ${BINARY}, or does not run")
endif()

# The menu entry and each of its actions must start the installed binary by
# its absolute path (quoted when the path has a space); the entry names the
# installed icon.
file(STRINGS "${PREFIX}/${desktop_entry}" execs REGEX "^Exec=")
file(STRINGS "${PREFIX}/${desktop_entry}" icon REGEX "^Icon=")
set(options_seen "")
foreach(exec IN LISTS execs)
    if(exec MATCHES "^Exec=\"([^\"]*)\"(.*)$")
        set(program "${CMAKE_MATCH_1}")
        set(options "${CMAKE_MATCH_2}")
    elseif(exec MATCHES "^Exec=([^ ]*)(.*)$")
        set(program "${CMAKE_MATCH_1}")
        set(options "${CMAKE_MATCH_2}")
    endif()
    if(NOT program STREQUAL "${PREFIX}/${binary}")
        fail("Exec '${program}' is not the installed program ${PREFIX}/${binary}")
    endif()
    string(STRIP "${options}" options)
    list(APPEND options_seen "${options}")
endforeach()
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
# The right-click actions: colour-safe colours and the projector's zoom.
file(STRINGS "${PREFIX}/${desktop_entry}" actions REGEX "^Actions=")
if(NOT actions MATCHES "^Actions=colour-safe[^a-z]+large[^a-z]*$")
    fail("the menu entry's actions are '${actions}'")
endif()
foreach(options IN ITEMS "--palette safe" "--zoom 2")
    list(FIND options_seen "${options}" index)
    if(index EQUAL -1)
        fail("no action starts ${BINARY} with '${options}'")
    endif()
endforeach()
check_names_file("Icon" "${icons}/scalable/apps" "${icon}.svg")
check_names_file("Icon" "${icons}/${size_dir}/apps" "${icon}.png")
run_clean(desktop-file-utils "" desktop-file-validate "${PREFIX}/${desktop_entry}")
# The entry and the metadata carry the Russian of the catalogue.
file(READ "${PREFIX}/${desktop_entry}" entry)
foreach(key Name GenericName Comment Keywords)
    if(NOT entry MATCHES "\n${key}\\[ru\\]=")
        fail("the menu entry has no ${key}[ru]")
    endif()
endforeach()

# The metadata must carry the id and point at the installed entry and binary.
file(READ "${PREFIX}/${metainfo}" xml)
if(NOT xml MATCHES "<summary xml:lang=\"ru\">")
    fail("the metadata has no Russian summary")
endif()
string(REGEX MATCH "<id>([^<]*)</id>" _ "${xml}")
if(NOT CMAKE_MATCH_1 STREQUAL APP_ID)
    fail("metainfo id '${CMAKE_MATCH_1}' is not ${APP_ID}")
endif()
string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" _ "${xml}")
check_names_file("launchable" "${DATADIR}/applications" "${CMAKE_MATCH_1}")
string(REGEX MATCH "<binary>([^<]*)</binary>" _ "${xml}")
check_names_file("provided binary" "${BINDIR}" "${CMAKE_MATCH_1}")
run_clean(appstream "[^\n]*Validation was successful[^\n]*"
    appstreamcli validate --no-net --strict "${PREFIX}/${metainfo}")
# The tree check also looks for the menu entry that the metadata launches.
run_clean(appstream "[^\n]*Validation was successful[^\n]*"
    appstreamcli validate-tree --no-net --strict "${PREFIX}")

# PNG: the signature, then the IHDR chunk, whose first fields are the width
# and the height as 32-bit big-endian numbers.
file(READ "${PREFIX}/${icon_png}" png HEX LIMIT 24)
if(NOT png MATCHES "^89504e470d0a1a0a........49484452(........)(........)$")
    fail("${icon_png} does not start like a PNG: ${png}")
else()
    math(EXPR width "0x${CMAKE_MATCH_1}")
    math(EXPR height "0x${CMAKE_MATCH_2}")
    if(NOT width EQUAL ICON_SIZE OR NOT height EQUAL ICON_SIZE)
        fail("${icon_png} is ${width}x${height}, not ${size_dir}")
    endif()
endif()

# SVG: well-formed XML whose root element is <svg>.
execute_process(COMMAND xmllint --xpath "local-name(/*)" "${PREFIX}/${icon_svg}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE root ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
if(rc STREQUAL "no such file or directory")
    fail("xmllint is missing (Debian package libxml2-utils)")
elseif(NOT rc EQUAL 0 OR NOT root STREQUAL "svg")
    fail("${icon_svg} does not parse as SVG (root '${root}'): ${err}")
endif()

# The manual pages: man renders them with groff's warnings on and says nothing.
foreach(page IN ITEMS ${manpage} ${trace_manpage} ${ru_manpage} ${ru_trace_manpage})
    get_filename_component(name "${page}" NAME_WE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 man --warnings -l "${PREFIX}/${page}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(rc STREQUAL "no such file or directory")
        fail("man is missing (Debian package man-db)")
    elseif(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT text MATCHES "(NAME|ИМЯ)\n +${name} ")
        fail("man --warnings -l ${page} (exit ${rc}): ${err}")
    endif()
endforeach()

# man -L ru finds the Russian page of the installed prefix.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "MANPATH=${PREFIX}/${MANDIR}" man -L ru -w ${BINARY}
    RESULT_VARIABLE rc OUTPUT_VARIABLE found ERROR_VARIABLE err)
string(STRIP "${found}" found)
if(NOT rc EQUAL 0 OR NOT found STREQUAL "${PREFIX}/${ru_manpage}")
    fail("man -L ru -w ${BINARY} found '${found}' (exit ${rc}): ${err}")
endif()

# The menu entry as a desktop starts it.
execute_process(COMMAND "${LAUNCHER}" "${PREFIX}/${desktop_entry}" "${PREFIX}/${binary}" "${X11CLOSE}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "launching the menu entry (exit ${rc}):\n${out}${err}")
if(NOT rc EQUAL 0)
    fail("the installed menu entry did not start the installed program")
endif()

message(STATUS "checked the install into ${PREFIX}")
