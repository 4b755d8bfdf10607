# Stand-in for the application's module functions, with the same signatures:
# vorlix_module(<area> [DEPENDS <area>...] [LIBRARIES <target>...]) makes the
# static library vorlix_<area> from VORLIX/<area>/*.cpp, its testing library
# when VORLIX/<area>/testing/ exists, and the test executable
# vorlix_<area>_tests from the *_test.cpp files of both folders.

# The modules' tests are added as their folders are, before the top level
# turns testing on.
if(NIMBREL_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# The application reaches the core through its one public header only.
target_include_directories(nimbrel_shared INTERFACE ${PROJECT_SOURCE_DIR}/include)

function(vorlix_module area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;LIBRARIES")
  set(dir ${PROJECT_SOURCE_DIR}/VORLIX/${area})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  add_library(vorlix_${area} STATIC ${sources})
  target_include_directories(vorlix_${area} PUBLIC ${PROJECT_SOURCE_DIR}/VORLIX)
  list(TRANSFORM arg_DEPENDS PREPEND vorlix_ OUTPUT_VARIABLE depends)
  target_link_libraries(vorlix_${area} PUBLIC ${depends} nimbrel_shared ${NIMBREL_FMT} ${arg_LIBRARIES})
  set_target_properties(vorlix_${area} PROPERTIES POSITION_INDEPENDENT_CODE ON)

  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(EXISTS ${dir}/testing)
    file(GLOB testing_sources CONFIGURE_DEPENDS ${dir}/testing/*.cpp)
    list(FILTER testing_sources EXCLUDE REGEX "(_test|/TestMain)\\.cpp$")
    add_library(vorlix_${area}_testing STATIC ${testing_sources})
    target_link_libraries(vorlix_${area}_testing PUBLIC vorlix_${area} GTest::gtest)
    file(GLOB testing_tests CONFIGURE_DEPENDS ${dir}/testing/*_test.cpp)
    list(APPEND tests ${testing_tests})
  endif()
  if(NOT NIMBREL_TESTS OR NOT tests)
    return()
  endif()
  if(NOT TARGET vorlix_test_main)
    add_library(vorlix_test_main OBJECT ${PROJECT_SOURCE_DIR}/VORLIX/base/testing/TestMain.cpp)
    target_link_libraries(vorlix_test_main PUBLIC vorlix_base GTest::gtest)
  endif()
  add_executable(vorlix_${area}_tests ${tests})
  target_link_libraries(vorlix_${area}_tests PRIVATE vorlix_${area} $<TARGET_NAME_IF_EXISTS:vorlix_${area}_testing>
                                                     vorlix_base_testing GTest::gmock vorlix_test_main)
  gtest_discover_tests(vorlix_${area}_tests TEST_PREFIX "vorlix/${area}/" PROPERTIES LABELS app
                       DISCOVERY_TIMEOUT 60)
endfunction()
