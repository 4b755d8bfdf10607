# Unit tests sit beside their code as Name_test.cpp. Each top-level folder of
# src/ is a module with one test executable, <module>_tests; the files directly
# in src/ form the module "core". A module's tests link the extra libraries
# in the global property NIMBREL_<module>_TEST_LIBRARIES, when it is set.

function(nimbrel_module_test_executable module)
  set(sources ${ARGN})
  if(NOT sources)
    return()
  endif()
  add_executable(${module}_tests ${sources})
  get_property(extra_libraries GLOBAL PROPERTY NIMBREL_${module}_TEST_LIBRARIES)
  target_link_libraries(${module}_tests PRIVATE nimbrel nimbrel_test_support GTest::gtest GTest::gmock GTest::gtest_main
                                                ${extra_libraries})
  target_compile_definitions(${module}_tests PRIVATE NIMBREL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${module}_tests TEST_PREFIX "${module}/" DISCOVERY_TIMEOUT 60)
endfunction()

function(nimbrel_add_module_tests src_dir)
  file(GLOB core_tests CONFIGURE_DEPENDS ${src_dir}/*_test.cpp)
  nimbrel_module_test_executable(core ${core_tests})
  file(GLOB children LIST_DIRECTORIES true ${src_dir}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      get_filename_component(module ${child} NAME)
      file(GLOB_RECURSE module_tests CONFIGURE_DEPENDS ${child}/*_test.cpp)
      nimbrel_module_test_executable(${module} ${module_tests})
    endif()
  endforeach()
endfunction()
