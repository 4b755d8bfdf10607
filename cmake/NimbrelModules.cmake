# nimbrel_module(<name> [DEPENDS <module>...]) makes the static library
# nimbrel_<name> from src/<name>/, linked publicly to the libraries of the
# modules it depends on. The same list feeds the layering test, so what a
# module may include and what it links never disagree.
#
# Unit tests sit beside their code as Name_test.cpp (and Name_test.c) and make one executable per
# module, <name>_tests, added by nimbrel_add_module_tests once every module is
# known. A module's tests also link the libraries in the global property
# NIMBREL_<name>_TEST_LIBRARIES, when it is set.

function(nimbrel_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  add_library(nimbrel_${name} STATIC ${sources})
  target_include_directories(nimbrel_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(nimbrel_${name} PUBLIC ${NIMBREL_FMT})
  # Position-independent with hidden symbols: libnimbrel.so is made of these
  # archives and exports only what the embedding header marks.
  set_target_properties(nimbrel_${name} PROPERTIES UNITY_BUILD ${NIMBREL_UNITY} POSITION_INDEPENDENT_CODE ON
                                                   CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  foreach(dependency ${arg_DEPENDS})
    target_link_libraries(nimbrel_${name} PUBLIC nimbrel_${dependency})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY NIMBREL_MODULES ${name})
  set_property(GLOBAL PROPERTY NIMBREL_${name}_DEPENDS ${arg_DEPENDS})
  set_property(GLOBAL PROPERTY NIMBREL_${name}_DIR ${dir})
endfunction()

# Every test executable shares one precompiled header of the test framework,
# fmt and the standard library, built once with the first of them.
set(NIMBREL_TEST_PRECOMPILED
  <gtest/gtest.h> <gmock/gmock.h> <fmt/format.h>
  <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <span> <string> <string_view> <utility> <vector>)

function(nimbrel_test_executable target)
  add_executable(${target} ${ARGN})
  # Tests are compiled for build speed; the code under test keeps its own flags.
  # At -O1 g++ 12 warns of uninitialized reads and string copies out of bounds
  # that its analysis cannot rule out, wrongly here.
  set(gcc_false_positives -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  target_compile_options(${target} PRIVATE -O1 -g1 "$<$<CXX_COMPILER_ID:GNU>:${gcc_false_positives}>")
  target_compile_definitions(${target} PRIVATE NIMBREL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  get_property(first GLOBAL PROPERTY NIMBREL_PRECOMPILED_TARGET)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${NIMBREL_TEST_PRECOMPILED})
    set_property(GLOBAL PROPERTY NIMBREL_PRECOMPILED_TARGET ${target})
  endif()
endfunction()

function(nimbrel_add_module_tests)
  get_property(modules GLOBAL PROPERTY NIMBREL_MODULES)
  foreach(module ${modules})
    get_property(dir GLOBAL PROPERTY NIMBREL_${module}_DIR)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    if(NOT sources)
      continue()
    endif()
    nimbrel_test_executable(${module}_tests ${sources})
    # C tests (Name_test.c) check what a C compiler makes of the public header.
    file(GLOB_RECURSE c_sources CONFIGURE_DEPENDS ${dir}/*_test.c)
    target_sources(${module}_tests PRIVATE ${c_sources})
    set_source_files_properties(${c_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    get_property(extra_libraries GLOBAL PROPERTY NIMBREL_${module}_TEST_LIBRARIES)
    target_link_libraries(${module}_tests PRIVATE nimbrel_${module} nimbrel_test_support
                                                  GTest::gtest GTest::gmock GTest::gtest_main ${extra_libraries})
    gtest_discover_tests(${module}_tests TEST_PREFIX "${module}/" DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# The layering test: each module's includes against its DEPENDS, and the same
# check on a planted upward include, which must fail.
function(nimbrel_add_layering_tests)
  get_property(modules GLOBAL PROPERTY NIMBREL_MODULES)
  set(rules "")
  foreach(module ${modules})
    get_property(depends GLOBAL PROPERTY NIMBREL_${module}_DEPENDS)
    string(JOIN "," allowed ${module} ${depends})
    list(APPEND rules "${module}=${allowed}")
  endforeach()
  string(JOIN "|" rules_text ${rules})
  set(script ${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake)
  add_test(NAME layering/tree
           COMMAND ${CMAKE_COMMAND} "-DRULES=${rules_text}" -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -P ${script})
  add_test(NAME layering/planted_upward_include
           COMMAND ${CMAKE_COMMAND} "-DRULES=${rules_text}" -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/tests/fixtures/layering
                   -P ${script})
  set_tests_properties(layering/planted_upward_include PROPERTIES
                       PASS_REGULAR_EXPRESSION "base/Planted.h includes config/Config.h")
endfunction()
