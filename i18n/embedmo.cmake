# Writes the bytes of INPUT (a compiled catalogue) as a C++ array named after
# NAME, so that the program carries its catalogues with it.
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}.\n\n"
    "namespace lab3 {\n"
    "extern const char kCatalogue_${NAME}[];\nextern const unsigned kCatalogueSize_${NAME};\n"
    "const char kCatalogue_${NAME}[] = {${bytes}};\n"
    "const unsigned kCatalogueSize_${NAME} = sizeof(kCatalogue_${NAME});\n"
    "} // namespace lab3\n")
