# One function for each kind of target. All take a name and then:
#
#   LINKS    libraries that it uses
#   SOURCES  files or patterns; by default every .cpp and .h of the folder except exports.cpp and
#            main.cpp. RECURSE takes in the subfolders that have no CMakeLists.txt of their own.
#   NEEDS    libraries and programs that it loads or starts by name, and so must be built with it
#   UI       it uses Qt Widgets: links Qt, runs moc, and uses the precompiled Qt headers
#   HOT      speed matters: optimised in every build type
#
#   shopfloor_library(name ...)    static library: the classes of a component
#   shopfloor_shared(Name ...)     deliverable build/bin/libName.so, from exports.cpp by default
#       CONTAINS lib...            static libraries taken in whole, for their exported classes
#       ALIAS name...              further names of the file
#       EXPORT_ALL                 every symbol is visible; sources default as for a library
#   shopfloor_plugin(Name ...)     the same, but it can only be loaded by name, not linked
#   shopfloor_program(Name ...)    build/bin/Name, from main.cpp by default
#   shopfloor_test(name ...)       build/tests/name, GoogleTest with tests/support
#       TIME_LIMIT seconds         how long each of its cases may take, 120 by default, longer
#                                  under sanitizers (tests/support/time_limit.h)
#   shopfloor_benchmark(name ...)  build/bench/name, from name.cpp by default
#   shopfloor_fuzzer(name ...)     build/fuzz/name, from name.cpp by default

include(GoogleTest)

add_custom_target(all_tests)
add_custom_target(all_fuzzers)

# Adds every folder below the given ones that has a CMakeLists.txt, so that no list names them.
function(shopfloor_add_folders)
    foreach(top IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

macro(_shopfloor_parse)
    cmake_parse_arguments(arg "UI;HOT;RECURSE;EXPORT_ALL;SERIAL" "TIME_LIMIT"
        "LINKS;SOURCES;NEEDS;CONTAINS;ALIAS"
        ${ARGN})
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${name}: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
endmacro()

function(_shopfloor_folder_sources out folder recurse)
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER found EXCLUDE REGEX "/(exports|main)\\.cpp$")
    if(recurse)
        file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true ${folder}/*)
        foreach(child IN LISTS children)
            if(IS_DIRECTORY ${child} AND NOT EXISTS ${child}/CMakeLists.txt)
                _shopfloor_folder_sources(below ${child} ON)
                list(APPEND found ${below})
            endif()
        endforeach()
    endif()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Targets of one kind and optimisation level share one precompiled header.
function(_shopfloor_precompile target kind level)
    set(pch pch_${kind}_O${level})
    if(NOT TARGET ${pch})
        add_library(${pch} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/precompiled/empty.cpp)
        target_compile_options(${pch} PRIVATE -O${level})
        target_link_libraries(${pch} PRIVATE fmt::fmt)
        file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/precompiled/standard.txt headers)
        if(kind MATCHES "ui")
            file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/precompiled/qt.txt qtHeaders)
            list(APPEND headers ${qtHeaders})
            target_link_libraries(${pch} PRIVATE Qt6::Widgets)
        endif()
        if(kind MATCHES "test")
            list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
            target_link_libraries(${pch} PRIVATE GTest::gmock)
        endif()
        target_precompile_headers(${pch} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# What all kinds of target share. `default` names the sources; FOLDER stands for the whole folder.
function(_shopfloor_set_up name kind default outputFolder)
    if(NOT arg_SOURCES AND default STREQUAL "FOLDER")
        _shopfloor_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} ${arg_RECURSE})
    else()
        if(NOT arg_SOURCES)
            set(arg_SOURCES ${default})
        endif()
        foreach(source IN LISTS arg_SOURCES)
            if(source MATCHES "[*]")
                file(GLOB source CONFIGURE_DEPENDS ${source})
            endif()
            list(APPEND sources ${source})
        endforeach()
    endif()
    if(NOT sources MATCHES "\\.cpp")
        list(APPEND sources ${PROJECT_SOURCE_DIR}/cmake/precompiled/empty.cpp)
    endif()
    target_sources(${name} PRIVATE ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${arg_LINKS} fmt::fmt)
    if(NOT name STREQUAL "platform")
        target_link_libraries(${name} PUBLIC platform)
    endif()
    add_dependencies(${name} uistrings_headers)
    if(arg_NEEDS)
        # Not a dependency of the target itself: compiling it need not wait for these.
        set_property(TARGET ${name} PROPERTY SHOPFLOOR_NEEDS ${arg_NEEDS})
    endif()

    if(arg_HOT OR (CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT kind STREQUAL "test"))
        set(level 2)
    else()
        set(level 0)
    endif()
    if(level AND (SHOPFLOOR_SANITIZE OR (arg_UI AND NOT arg_HOT)))
        set(level 1)
    endif()
    target_compile_options(${name} PRIVATE -O${level})

    if(arg_UI)
        target_link_libraries(${name} PUBLIC Qt6::Widgets)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
        string(APPEND kind _ui)
    endif()
    if(NOT (arg_EXPORT_ALL AND SHOPFLOOR_LIBFUZZER)) # Clang wants the header's own visibility
        _shopfloor_precompile(${name} ${kind} ${level})
    endif()

    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${outputFolder}
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${outputFolder})
    set_property(GLOBAL APPEND PROPERTY SHOPFLOOR_TARGETS ${name})
endfunction()

function(shopfloor_library name)
    _shopfloor_parse(${ARGN})
    add_library(${name} STATIC)
    _shopfloor_set_up(${name} code FOLDER lib)
endfunction()

function(_shopfloor_shared_object name type)
    _shopfloor_parse(${ARGN})
    add_library(${name} ${type})
    if(arg_EXPORT_ALL)
        _shopfloor_set_up(${name} code FOLDER bin)
        set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
    else()
        _shopfloor_set_up(${name} code exports.cpp bin)
        # Two libraries may export one name: each must reach its own.
        target_link_options(${name} PRIVATE LINKER:-Bsymbolic)
    endif()
    if(NOT SHOPFLOOR_LIBFUZZER) # Clang leaves the sanitizers' symbols to the program
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    foreach(library IN LISTS arg_CONTAINS)
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:${library}>)
        target_link_libraries(${name} PRIVATE ${library})
    endforeach()
    foreach(alias IN LISTS arg_ALIAS)
        add_custom_command(TARGET ${name} POST_BUILD WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bin
            COMMAND ln -sf lib${name}.so lib${alias}.so)
    endforeach()
endfunction()

function(shopfloor_shared name)
    _shopfloor_shared_object(${name} SHARED ${ARGN})
endfunction()

function(shopfloor_plugin name)
    _shopfloor_shared_object(${name} MODULE ${ARGN})
endfunction()

function(shopfloor_program name)
    _shopfloor_parse(${ARGN})
    add_executable(${name})
    _shopfloor_set_up(${name} code main.cpp bin)
endfunction()

# Each case runs as a process of its own, labelled with the test's top folder. Sanitizer builds
# leave out the tests that need a window.
function(shopfloor_test name)
    _shopfloor_parse(${ARGN})
    if(arg_UI AND SHOPFLOOR_SANITIZE)
        return()
    endif()
    if(arg_UI)
        list(APPEND arg_LINKS test_main_ui Qt6::Test)
    else()
        list(APPEND arg_LINKS test_main)
    endif()
    add_executable(${name})
    _shopfloor_set_up(${name} test FOLDER tests)
    add_dependencies(all_tests ${name})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^[^/]+" label ${folder})
    # SERIAL: the program's cases share fixed ports or names, so that no two of them run at once.
    set(lock)
    if(arg_SERIAL)
        set(lock RESOURCE_LOCK ${name})
    endif()
    set(environment)
    if(SHOPFLOOR_SANITIZE MATCHES "address")
        set(environment ENVIRONMENT
            LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp)
    endif()
    # Each case's own limit, which sanitizers stretch, stays inside ctest's. It is a property of
    # its own: the discovered tests' properties take one value each.
    set(limit 120)
    if(arg_TIME_LIMIT)
        set(limit ${arg_TIME_LIMIT})
    endif()
    if(SHOPFLOOR_SANITIZE)
        math(EXPR limit "${limit} * 3")
    endif()
    if(limit GREATER 270)
        set(limit 270)
    endif()
    list(APPEND environment ENVIRONMENT_MODIFICATION SHOPFLOOR_TEST_TIME_LIMIT=set:${limit})
    gtest_discover_tests(${name} TEST_PREFIX ${name}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120 PROPERTIES LABELS ${label} TIMEOUT 300 ${lock} ${environment})
endfunction()

# A test whose script loads one of our libraries into Python gets the sanitizer's runtime named in
# SHOPFLOOR_PRELOAD, since that runtime must be loaded first.
function(shopfloor_preload_sanitizer test)
    foreach(runtime IN ITEMS address:asan thread:tsan)
        string(REPLACE ":" ";" runtime ${runtime})
        list(GET runtime 0 sanitizer)
        list(GET runtime 1 library)
        if(SHOPFLOOR_SANITIZE MATCHES ${sanitizer})
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${library}.so
                OUTPUT_VARIABLE preload OUTPUT_STRIP_TRAILING_WHITESPACE)
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT SHOPFLOOR_PRELOAD=${preload})
        endif()
    endforeach()
endfunction()

function(shopfloor_benchmark name)
    _shopfloor_parse(${ARGN})
    list(APPEND arg_LINKS benchmark::benchmark)
    add_executable(${name})
    _shopfloor_set_up(${name} code ${name}.cpp bench)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endfunction()

# Its test replays the files in fuzz/seeds/<name>, and a few mutations of each.
function(shopfloor_fuzzer name)
    _shopfloor_parse(${ARGN})
    add_executable(${name})
    if(SHOPFLOOR_LIBFUZZER)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        list(APPEND arg_LINKS fuzz_driver)
    endif()
    _shopfloor_set_up(${name} code ${name}.cpp fuzz)
    add_dependencies(all_fuzzers ${name})
    file(GLOB seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name}/*)
    if(seeds)
        add_dependencies(all_tests ${name})
        add_test(NAME ${name} COMMAND ${name} -runs=10 ${seeds})
        set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300
            ENVIRONMENT SHOPFLOOR_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.station)
    endif()
endfunction()

# Makes each executable depend on what it, and everything that it links or loads, NEEDS.
function(_shopfloor_add_runtime_needs)
    get_property(targets GLOBAL PROPERTY SHOPFLOOR_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(links_${target} ${target} LINK_LIBRARIES)
        get_property(needs_${target} TARGET ${target} PROPERTY SHOPFLOOR_NEEDS)
    endforeach()
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "EXECUTABLE")
            continue()
        endif()
        set(open ${target})
        set(seen "")
        while(open)
            list(POP_FRONT open next)
            if(DEFINED links_${next} AND NOT next IN_LIST seen)
                list(APPEND seen ${next})
                list(APPEND open ${links_${next}} ${needs_${next}})
                if(needs_${next})
                    add_dependencies(${target} ${needs_${next}})
                endif()
            endif()
        endwhile()
    endforeach()
endfunction()
cmake_language(DEFER CALL _shopfloor_add_runtime_needs)
