# cmake -DRULES=<module>=<allowed,...>|... -DSOURCE_DIR=<VORLIX> -P CheckAppLayering.cmake
#
# Fails when a file of the application breaks a rule of its module order:
#   - a quoted include is written from VORLIX/ and names the file's own
#     module or one of its DEPENDS ("base/Signal.h", "ui/kit/Bind.h"); so a
#     logic module never includes "ui/...", and a core header such as
#     "terminal/Page.h" is no module's;
#   - Qt headers (<Q...>) are included under ui/ only;
#   - every file belongs to a module.
# A module is a first folder ("base"), or a second one under ui/ ("ui/kit").
# A ui file may include its own moc output ("moc_Name.cpp").

cmake_minimum_required(VERSION 3.25)

function(module_of path out)
  if(path MATCHES "^(ui/[^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "no folder ${SOURCE_DIR} to check")
endif()
string(REPLACE "|" ";" rules "${RULES}")
set(modules "")
foreach(rule ${rules})
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 module)
  list(GET parts 1 allowed)
  list(APPEND modules ${module})
  string(MAKE_C_IDENTIFIER "${module}" key)
  string(REPLACE "," ";" allowed_${key} "${allowed}")
endforeach()

set(violations "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.inc)
foreach(file ${files})
  module_of(${file} module)
  if(NOT module IN_LIST modules)
    list(APPEND violations "${file} is in no module")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${module}" key)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "^Q" AND NOT module MATCHES "^ui/")
        list(APPEND violations "${file} includes <${header}>: Qt is for ui/ only")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(module MATCHES "^ui/" AND header MATCHES "^moc_[^/]*\\.cpp$")
      continue()
    endif()
    module_of(${header} target)
    if(NOT target)
      list(APPEND violations "${file} includes \"${header}\", not written from VORLIX/")
    elseif(NOT target IN_LIST allowed_${key})
      list(APPEND violations "${file} includes \"${header}\", which is not in ${module} or its DEPENDS")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes that break the application's module order:\n  ${text}")
endif()
