# The page's scripts written into it at build time: each listed script's
# tag becomes its text, the rest of the page stays as it is, and a text the
# HTML parser would cut short, or a page without the tag, fails the build.
#   cmake -D SCRIPT=web/inlinescripts.cmake -D WORK_DIR=... -P inlinescripts_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(template ${WORK_DIR}/index.html)
file(WRITE ${template} "<head><script src=\"a.js\"></script></head>\n<body><script src=\"b.js\"></script>\n<script src=\"c.js\"></script></body>\n")

# Runs the script on the template with `scripts`; sets `result` and `page`.
function(inline scripts)
    file(REMOVE ${WORK_DIR}/out.html)
    execute_process(COMMAND ${CMAKE_COMMAND} -D TEMPLATE=${template} "-DSCRIPTS=${scripts}"
                            -D OUTPUT=${WORK_DIR}/out.html -P ${SCRIPT}
                    RESULT_VARIABLE code ERROR_VARIABLE error)
    set(result ${code} PARENT_SCOPE)
    set(error "${error}" PARENT_SCOPE)
    if(EXISTS ${WORK_DIR}/out.html)
        file(READ ${WORK_DIR}/out.html text)
        set(page "${text}" PARENT_SCOPE)
    endif()
endfunction()

# Written in: the listed ones only, each where its tag was, semicolons and
# quotes as they are.
file(WRITE ${WORK_DIR}/a.js "const a = 'x; y';\n")
file(WRITE ${WORK_DIR}/b.js "if (1 < 2) b(\"<p>\");\n")
inline("${WORK_DIR}/a.js;${WORK_DIR}/b.js")
set(expected "<head><script>\nconst a = 'x; y';\n</script></head>\n<body><script>\nif (1 < 2) b(\"<p>\");\n</script>\n<script src=\"c.js\"></script></body>\n")
if(NOT result EQUAL 0 OR NOT page STREQUAL expected)
    message(FATAL_ERROR "inlined wrongly (${result}): ${error}\n${page}")
endif()

# Refused, and no page written.
foreach(case "</SCRIPT>" "</script " "<!-- x" "missing")
    if(case STREQUAL "missing")
        # A script the page has no tag for.
        file(WRITE ${WORK_DIR}/d.js "ok();\n")
        inline("${WORK_DIR}/d.js")
    else()
        file(WRITE ${WORK_DIR}/a.js "const s = '${case}';\n")
        inline("${WORK_DIR}/a.js")
    endif()
    if(result EQUAL 0 OR EXISTS ${WORK_DIR}/out.html)
        message(FATAL_ERROR "a script with ${case} went into the page")
    endif()
endforeach()
