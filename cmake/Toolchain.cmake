# Compiler and linker settings that hold for every target.

set(SHOPFLOOR_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
option(SHOPFLOOR_LIBFUZZER "Build the fuzzers with libFuzzer; needs Clang" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
# The moc of Qt 6.4 cannot parse <concepts>; its include guard keeps it out.
set(CMAKE_AUTOMOC_MOC_OPTIONS -D_GLIBCXX_CONCEPTS)

# Each target gets its optimisation level from ShopFloor.cmake.
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")

add_compile_options(-fPIC -pipe -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    -Wno-missing-field-initializers -Wno-error=invalid-pch)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside std::string, std::vector and std::optional when optimising.
    add_compile_options(-fno-semantic-interposition -Wno-restrict -Wno-maybe-uninitialized
        -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds -Wno-free-nonheap-object)
endif()

if(SHOPFLOOR_SANITIZE)
    add_compile_options(-fsanitize=${SHOPFLOOR_SANITIZE} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${SHOPFLOOR_SANITIZE})
endif()

if(SHOPFLOOR_LIBFUZZER)
    add_compile_options(-fsanitize=fuzzer-no-link -Wno-error)
endif()

find_program(CCACHE ccache)
if(CCACHE AND NOT SHOPFLOOR_LIBFUZZER)
    # Paths below the source folder are hashed relative to it, so that every checkout of the
    # project shares one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options(-fpch-preprocess)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
