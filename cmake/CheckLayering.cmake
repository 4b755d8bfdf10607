# cmake -DRULES=<module>=<allowed,...>|... -DSOURCE_DIR=<src> -P CheckLayering.cmake
#
# Fails when a file of a module includes a header of a module it may not use.
# Includes are written from the source root ("terminal/Page.h"), so the first
# folder of the path names the module. Unit tests and their helpers
# (Name_test.cpp, TestName.h) may also include the shared test support
# ("support/...").

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" rules "${RULES}")
set(violations "")
foreach(rule ${rules})
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 module)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${module}/*.h ${SOURCE_DIR}/${module}/*.cpp ${SOURCE_DIR}/${module}/*.inc)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(FIND "${header}" "/" slash)
      if(slash EQUAL -1)
        list(APPEND violations "${file} includes ${header}, not named from the source root")
        continue()
      endif()
      string(SUBSTRING "${header}" 0 ${slash} target)
      if(target IN_LIST allowed)
        continue()
      endif()
      if(target STREQUAL "support" AND file MATCHES "(_test\\.cpp|/Test[^/]*\\.h)$")
        continue()
      endif()
      list(APPEND violations "${file} includes ${header}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes that point up the module order:\n  ${text}")
endif()
