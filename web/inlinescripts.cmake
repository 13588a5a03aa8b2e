# Writes the page with its scripts inside it: each `<script src="NAME"></script>`
# of the template whose NAME is listed becomes that file's text in a script
# element, so the page starts its work without asking for more files first.
#   cmake -D TEMPLATE=index.html -D SCRIPTS="dir/a.js;dir/b.js" -D OUTPUT=... -P inlinescripts.cmake
file(READ ${TEMPLATE} page)
foreach(script IN LISTS SCRIPTS)
    get_filename_component(name ${script} NAME)
    set(tag "<script src=\"${name}\"></script>")
    string(FIND "${page}" "${tag}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${TEMPLATE} has no ${tag}")
    endif()
    file(READ ${script} text)
    # Inside a script element, the parser ends the script at "</script" and
    # treats "<!--" specially; neither may appear in the text.
    string(TOLOWER "${text}" lower)
    foreach(cut "</script" "<!--")
        string(FIND "${lower}" "${cut}" found)
        if(NOT found EQUAL -1)
            message(FATAL_ERROR "${script} contains \"${cut}\": it cannot go inside the page")
        endif()
    endforeach()
    string(REPLACE "${tag}" "<script>\n${text}</script>" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
