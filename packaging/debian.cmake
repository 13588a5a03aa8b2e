# The Debian package (make package): CPack's DEB generator over the same
# install rules as make install, plus the files Debian policy wants in
# /usr/share/doc/lab3. Included from packaging/CMakeLists.txt.

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(maintainer "The lab3 developers <lab3@example.org>")

# The changelog is written by hand; its newest entry must name this version.
file(STRINGS changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not open with version ${PROJECT_VERSION}: "
        "${changelog_head}")
endif()

# The copyright file in Debian's machine-readable format, with the licence
# text taken from LICENSE: continuation lines indented, empty ones as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" licence_terms "${licence}")
string(STRIP "${licence_terms}" licence_terms)
string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
set(copyright ${CMAKE_CURRENT_BINARY_DIR}/copyright)
file(WRITE ${copyright}
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${copyright_holder}
License: Expat

License: Expat
 ${licence_terms}
")

# Compressed like the manual page.
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/changelog > ${changelog_gz}
    DEPENDS changelog
    VERBATIM)
add_custom_target(lab3_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${copyright} ${changelog_gz} DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_VENDOR "${copyright_holder}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulation of a CPU, an 8255 PPI and an 8253 timer")
set(CPACK_PACKAGE_DESCRIPTION
"lab3 shows the block schematic of a processor that exchanges data with an
external object through an Intel 8255 programmable peripheral interface and
an Intel 8253 programmable interval timer, and animates the exchange by
turning its buses, signal wires, arrows and the object's lamp green and red.
It is meant for a laboratory exercise on microprocessor interfacing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_LAB3_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/debstrip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
