# Every fuzz target, <dir>/<name>_fuzz.cpp, starts from the seeds committed in
# <dir>/corpus/<name>/. libFuzzer stops at once when that folder is missing,
# so a target without seeds would never be fuzzed: the fuzz build refuses it.
#
# As a script, for the tests: cmake -DFUZZ_DIR=<dir> -P FuzzSeeds.cmake

function(nimbrel_unseeded_fuzz_targets fuzz_dir result)
  file(GLOB sources ${fuzz_dir}/*_fuzz.cpp)
  set(unseeded "")
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    file(GLOB seeds ${fuzz_dir}/corpus/${name}/*)
    if(NOT seeds)
      list(APPEND unseeded ${name})
    endif()
  endforeach()
  set(${result} ${unseeded} PARENT_SCOPE)
endfunction()

function(nimbrel_require_fuzz_seeds fuzz_dir)
  nimbrel_unseeded_fuzz_targets(${fuzz_dir} unseeded)
  foreach(name ${unseeded})
    message(SEND_ERROR "fuzz target ${name} has no seeds in ${fuzz_dir}/corpus/${name}/")
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  nimbrel_require_fuzz_seeds(${FUZZ_DIR})
endif()
