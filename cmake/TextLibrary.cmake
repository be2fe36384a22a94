# A library of numbered texts of its own, apart from UiStrings, whose numbers may repeat those of
# UiStrings: its folder holds exports.cpp and tables/<name in lower case>.txt.
#
#   shopfloor_text_library(Name NAMESPACE ns COMMENT what)
#
# makes build/bin/libName.so and the header "<name>/<name>.h" with the texts' constants in
# namespace `ns`; a target that includes the header depends on <name>_headers.
function(shopfloor_text_library name)
    cmake_parse_arguments(arg "" "NAMESPACE;COMMENT" "" ${ARGN})
    string(TOLOWER ${name} table)
    set(output ${PROJECT_BINARY_DIR}/generated/${table})
    set(generator ${PROJECT_SOURCE_DIR}/src/uistrings/generate.py)
    add_custom_command(OUTPUT ${output}/by_number.inc ${output}/${table}.h
        COMMAND Python3::Interpreter ${generator} ${CMAKE_CURRENT_SOURCE_DIR}/tables ${output}
            ${arg_NAMESPACE}
        DEPENDS ${generator} ${CMAKE_CURRENT_SOURCE_DIR}/tables/${table}.txt
        COMMENT "Making the ${arg_COMMENT} text constants")
    add_custom_target(${table}_headers DEPENDS ${output}/by_number.inc)

    shopfloor_shared(${name})
    add_dependencies(${name} ${table}_headers)
endfunction()
