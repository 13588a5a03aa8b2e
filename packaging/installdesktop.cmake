# Install step: writes the menu entry with Exec set to the absolute path of
# the program in the prefix being installed to. The LAB3_* variables are set
# by the install code just before (packaging/CMakeLists.txt).

if(IS_ABSOLUTE "${LAB3_BINDIR}")
    set(program "${LAB3_BINDIR}/${LAB3_BINARY}")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${LAB3_BINDIR}/${LAB3_BINARY}")
endif()
get_filename_component(program "${program}" ABSOLUTE)

# Desktop entry quoting: a path with a reserved character goes in double
# quotes, with " ` $ and \ escaped inside; % is always doubled, and the
# value's own escaping doubles every backslash once more.
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \t\"'\\\\<>~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(exec "\"${exec}\"")
endif()

set(LAB3_EXEC "${exec}")
configure_file("${LAB3_DESKTOP_IN}" "${LAB3_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${LAB3_APPLICATIONS_DIR}"
    TYPE FILE FILES "${LAB3_DESKTOP_OUT}")
