# Shared build helpers: warnings for our own code, and the per-kit library pattern.

set(BREVIK_ROOT ${CMAKE_SOURCE_DIR})
set(BREVIK_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets)
set(BREVIK_STREAMING_ASSETS_DIR ${CMAKE_BINARY_DIR}/StreamingAssets)

# Thin static libraries: the archive names its objects instead of copying them (the
# sanitizer build's game library alone would be a copy of ~850 MB, written at every change).
option(BREVIK_THIN_ARCHIVES "Build the static libraries as thin archives" ON)
if(BREVIK_THIN_ARCHIVES)
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endif()

function(brevik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  # g++ 12 at -O3 (Release) reports string appends and copies and std::variant moves of the
  # standard library as overlapping, out of bounds, oversized or uninitialised (false
  # positives), which would fail the build.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-restrict -Wno-maybe-uninitialized
      -Wno-stringop-overflow -Wno-array-bounds>)
endfunction()

# brevik_pch(<target> <common|tests>): precompiles cmake/pch/<set>.h for the target (each
# target builds its own, since their flags differ). BREVIK_PCH=OFF compiles without.
option(BREVIK_PCH "Precompile the heavy headers" ON)
function(brevik_pch target set)
  if(BREVIK_PCH)
    target_precompile_headers(${target} PRIVATE ${BREVIK_ROOT}/cmake/pch/${set}.h)
  endif()
endfunction()

# brevik_kit(<name> [DEPS <targets>...] [PCH])
# Builds every .cpp of the calling folder into the static library eng_<name>, and
# registers tests/platform/<name>/*.cpp for brevik_platform_tests. The kit's own test
# executable eng_<name>_tests (not built by default) lets one kit be built and tested
# alone while others are half-way.
function(brevik_kit name)
  cmake_parse_arguments(KIT "PCH" "" "DEPS" ${ARGN})
  file(GLOB kit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT kit_sources)
    set(kit_sources ${BREVIK_ROOT}/cmake/empty.cpp)
  endif()
  add_library(eng_${name} STATIC ${kit_sources})
  target_include_directories(eng_${name} PUBLIC ${BREVIK_ROOT})
  target_link_libraries(eng_${name} PUBLIC ${KIT_DEPS} Threads::Threads)
  brevik_warnings(eng_${name})
  if(KIT_PCH)
    brevik_pch(eng_${name} common)
  endif()
  set_property(GLOBAL APPEND PROPERTY BREVIK_KITS eng_${name})

  file(GLOB kit_tests CONFIGURE_DEPENDS ${BREVIK_ROOT}/tests/platform/${name}/*.cpp)
  if(kit_tests)
    set_property(GLOBAL APPEND PROPERTY BREVIK_PLATFORM_TEST_SOURCES ${kit_tests})
    add_executable(eng_${name}_tests EXCLUDE_FROM_ALL ${kit_tests})
    target_include_directories(eng_${name}_tests PRIVATE ${BREVIK_ROOT}/tests)
    target_link_libraries(eng_${name}_tests PRIVATE eng_${name} eng_testing GTest::gmock GTest::gtest_main)
    target_compile_definitions(eng_${name}_tests PRIVATE
      BREVIK_SOURCE_DIR="${BREVIK_ROOT}" BREVIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
    brevik_warnings(eng_${name}_tests)
  endif()
endfunction()
