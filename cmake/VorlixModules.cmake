# The application's modules: one static library per folder of VORLIX/, in
# one order. A module links, and includes headers of, only itself and the
# modules its DEPENDS names, each earlier in VORLIX_AREAS. The logic modules
# (VORLIX/<area>/) come first and never reach Qt; the ui modules
# (VORLIX/ui/<area>/) follow in the same order.
#
#   vorlix_module(<area> [DEPENDS <area>...] [LIBRARIES <target>...])
#     vorlix_<area> from VORLIX/<area>/*.cpp and its subfolders
#     (terminal/splits/, agent/safety/secrets/), and vorlix_<area>_testing from
#     VORLIX/<area>/testing/ when that folder exists (for tests only).
#   vorlix_ui_module(<area> [DEPENDS <area>...] [LIBRARIES <target>...])
#     vorlix_ui_<area> from VORLIX/ui/<area>/, with Qt 6 Widgets and the one
#     precompiled Qt header, which the first ui module (ui/kit) builds.
#   vorlix_executable(<target> [DEPENDS <area>...])
#     a program of logic modules from its folder (VORLIX/main/).
#
# Both module kinds are called from the module's own folder. DEPENDS names
# areas as VORLIX_AREAS spells them ("base", "ui/kit"). Unit tests sit
# beside their code as Name_test.cpp: vorlix_add_module_tests makes
# vorlix_<area>_tests (prefix vorlix/<area>/, label app) and
# vorlix_<area>_uitests (prefix vorlix/<area>/ui/, label ui, offscreen); an
# executable's beside its code as vorlix_<folder>_tests.
# A module's tests also link the libraries in the global property
# VORLIX_<target>_TEST_LIBRARIES (vorlix_ui_kit), when it is set.

include_guard(GLOBAL)

set(VORLIX_AREAS
  base platform net cli bridge terminal projects agent
  keys ports ssh containers kanban prompts files panels activity chat integration
  tools browser workflows fleet remote cloud account trackers telegram plugins settings health feedback
  codingagent shell
  ui/kit ui/platform ui/surface ui/terminal ui/projects ui/agent ui/browser
  ui/keys ui/ports ui/ssh ui/containers ui/kanban ui/prompts ui/files ui/panels ui/activity ui/chat ui/integration
  ui/workflows ui/fleet ui/remote ui/cloud ui/account ui/trackers ui/telegram ui/plugins ui/health ui/feedback
  ui/settings ui/app)

# The one precompiled header of the ui modules and their tests: the Qt
# headers most views include, and the standard library.
set(VORLIX_UI_PRECOMPILED
  <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QVariant>
  <QtGui/QColor> <QtGui/QFont> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter> <QtGui/QPalette> <QtGui/QPixmap>
  <QtWidgets/QAbstractItemView> <QtWidgets/QApplication> <QtWidgets/QBoxLayout> <QtWidgets/QLabel>
  <QtWidgets/QLineEdit> <QtWidgets/QMainWindow> <QtWidgets/QPushButton> <QtWidgets/QWidget>
  <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory> <optional> <span> <string> <string_view>
  <utility> <vector>)

function(_vorlix_target area out)
  string(REPLACE "/" "_" name "${area}")
  set(${out} vorlix_${name} PARENT_SCOPE)
endfunction()

# Every DEPENDS entry is an area that comes before `area`.
function(_vorlix_check_order area depends)
  list(FIND VORLIX_AREAS "${area}" position)
  if(position EQUAL -1)
    message(FATAL_ERROR "${area} is not an area of the module order (VORLIX_AREAS in cmake/VorlixModules.cmake)")
  endif()
  foreach(dependency ${depends})
    list(FIND VORLIX_AREAS "${dependency}" dependency_position)
    if(dependency_position EQUAL -1)
      message(FATAL_ERROR "${area} depends on ${dependency}, which is not an area of the module order")
    endif()
    if(NOT dependency_position LESS position)
      message(FATAL_ERROR "${area} depends on ${dependency}, which does not come before it in the module order")
    endif()
  endforeach()
endfunction()

# Position-independent with hidden symbols: libvorlix-gui.so is made of
# these archives and exports only its entry point.
function(_vorlix_library target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON UNITY_BUILD "${NIMBREL_UNITY}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/VORLIX)
  target_link_libraries(${target} PUBLIC nimbrel_shared ${NIMBREL_FMT})
endfunction()

# Links `target` to the modules it depends on, and records them for the
# include check, which knows the target's folder by `name`.
function(_vorlix_depends name target scope depends)
  foreach(dependency ${depends})
    _vorlix_target(${dependency} dependency_target)
    target_link_libraries(${target} ${scope} ${dependency_target})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VORLIX_TARGETS ${target})
  set_property(GLOBAL PROPERTY VORLIX_${target}_NAME ${name})
  set_property(GLOBAL PROPERTY VORLIX_${target}_DEPENDS ${depends})
endfunction()

function(_vorlix_register area target depends)
  set_property(GLOBAL APPEND PROPERTY VORLIX_MODULES ${area})
  set_property(GLOBAL PROPERTY VORLIX_${target}_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  _vorlix_depends(${area} ${target} PUBLIC "${depends}")
endfunction()

# The files of a module matching `pattern`: in its folder and in the folders
# up to two levels below (terminal/splits/, agent/safety/secrets/), except
# testing/.
function(_vorlix_glob dir pattern out)
  file(GLOB found CONFIGURE_DEPENDS ${dir}/${pattern} ${dir}/*/${pattern} ${dir}/*/*/${pattern})
  list(FILTER found EXCLUDE REGEX "^${dir}/testing/")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The module's own sources, and its testing library when it has one.
function(_vorlix_sources target libraries)
  _vorlix_glob(${CMAKE_CURRENT_SOURCE_DIR} "*.cpp" sources)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  add_library(${target} STATIC ${sources})
  _vorlix_library(${target})
  target_link_libraries(${target} PUBLIC ${libraries})
  if(NIMBREL_TESTS AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/testing)
    file(GLOB testing_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/*.cpp)
    list(FILTER testing_sources EXCLUDE REGEX "(_test|TestMain)\\.cpp$")
    if(testing_sources)
      add_library(${target}_testing STATIC ${testing_sources})
      _vorlix_library(${target}_testing)
      target_link_libraries(${target}_testing PUBLIC ${target} GTest::gtest)
    endif()
  endif()
endfunction()

function(vorlix_module area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;LIBRARIES")
  _vorlix_check_order(${area} "${arg_DEPENDS}")
  _vorlix_target(${area} target)
  _vorlix_sources(${target} "${arg_LIBRARIES}")
  _vorlix_register(${area} ${target} "${arg_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY VORLIX_LOGIC_TARGETS ${target})
  if(TARGET ${target}_testing)
    set_property(GLOBAL APPEND PROPERTY VORLIX_LOGIC_TARGETS ${target}_testing)
  endif()
endfunction()

# What every ui target shares, so that each can use the one precompiled
# header: Qt Widgets, moc, and no implicit conversions from char strings.
# ui modules and their tests have it; ui/kit's test main (vorlix_ui_test_main)
# too.
function(vorlix_ui_target target)
  target_link_libraries(${target} PUBLIC Qt6::Widgets)
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  get_property(first GLOBAL PROPERTY VORLIX_UI_PRECOMPILED_TARGET)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${VORLIX_UI_PRECOMPILED})
    set_property(GLOBAL PROPERTY VORLIX_UI_PRECOMPILED_TARGET ${target})
  endif()
endfunction()

function(vorlix_ui_module area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;LIBRARIES")
  _vorlix_check_order(ui/${area} "${arg_DEPENDS}")
  _vorlix_target(ui/${area} target)
  _vorlix_sources(${target} "${arg_LIBRARIES}")
  vorlix_ui_target(${target})
  if(TARGET ${target}_testing)
    vorlix_ui_target(${target}_testing)
  endif()
  _vorlix_register(ui/${area} ${target} "${arg_DEPENDS}")
endfunction()

function(vorlix_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/VORLIX)
  target_link_libraries(${target} PRIVATE nimbrel_shared ${NIMBREL_FMT})
  foreach(dependency ${arg_DEPENDS})
    _vorlix_check_order(${dependency} "")
  endforeach()
  # The include check treats its folder as a module above every area.
  _vorlix_depends(${area} ${target} PRIVATE "${arg_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY VORLIX_LOGIC_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY VORLIX_EXECUTABLES ${target})
  set_property(GLOBAL PROPERTY VORLIX_${target}_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# The tests of every module, once GoogleTest is found. Logic tests share the
# core's test executable set-up and its precompiled header of the test
# framework; ui tests use the ui modules' flags and their precompiled Qt
# header, and one QApplication from ui/kit's test main.
function(vorlix_add_module_tests)
  if(EXISTS ${PROJECT_SOURCE_DIR}/VORLIX/base/testing/TestMain.cpp)
    add_library(vorlix_test_main OBJECT ${PROJECT_SOURCE_DIR}/VORLIX/base/testing/TestMain.cpp)
    target_link_libraries(vorlix_test_main PUBLIC vorlix_base GTest::gtest)
  endif()
  get_property(areas GLOBAL PROPERTY VORLIX_MODULES)
  foreach(area ${areas})
    _vorlix_target(${area} target)
    get_property(dir GLOBAL PROPERTY VORLIX_${target}_DIR)
    _vorlix_glob(${dir} "*_test.cpp" sources)
    file(GLOB testing_tests CONFIGURE_DEPENDS ${dir}/testing/*_test.cpp)
    list(APPEND sources ${testing_tests})
    if(NOT sources)
      continue()
    endif()
    # The module's own testing library and those of the modules it uses,
    # whose fakes its tests stand on.
    get_property(libraries GLOBAL PROPERTY VORLIX_${target}_TEST_LIBRARIES)
    list(APPEND libraries ${target})
    get_property(depends GLOBAL PROPERTY VORLIX_${target}_DEPENDS)
    foreach(testing_area ${area} ${depends})
      _vorlix_target(${testing_area} testing_target)
      if(TARGET ${testing_target}_testing)
        list(APPEND libraries ${testing_target}_testing)
      endif()
    endforeach()
    if(area MATCHES "^ui/(.*)$")
      set(name ${CMAKE_MATCH_1})
      add_executable(vorlix_${name}_uitests ${sources})
      vorlix_ui_target(vorlix_${name}_uitests)
      target_link_libraries(vorlix_${name}_uitests PRIVATE ${libraries} vorlix_base_testing Qt6::Test GTest::gmock
                                                          vorlix_ui_test_main)
      gtest_discover_tests(vorlix_${name}_uitests TEST_PREFIX "vorlix/${name}/ui/" DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS ui ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    else()
      nimbrel_test_executable(vorlix_${area}_tests ${sources})
      target_link_libraries(vorlix_${area}_tests PRIVATE ${libraries} vorlix_base_testing GTest::gmock
                                                         vorlix_test_main)
      gtest_discover_tests(vorlix_${area}_tests TEST_PREFIX "vorlix/${area}/" DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS app)
      set_property(GLOBAL APPEND PROPERTY VORLIX_LOGIC_TARGETS vorlix_${area}_tests)
    endif()
  endforeach()
  # An executable's tests (prefix vorlix/<folder>/) build its sources but
  # main.cpp with the modules it uses and their testing libraries.
  get_property(executables GLOBAL PROPERTY VORLIX_EXECUTABLES)
  foreach(executable ${executables})
    get_property(dir GLOBAL PROPERTY VORLIX_${executable}_DIR)
    file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    if(NOT tests)
      continue()
    endif()
    get_property(name GLOBAL PROPERTY VORLIX_${executable}_NAME)
    get_target_property(sources ${executable} SOURCES)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(libraries "")
    get_property(depends GLOBAL PROPERTY VORLIX_${executable}_DEPENDS)
    foreach(dependency ${depends})
      _vorlix_target(${dependency} dependency_target)
      list(APPEND libraries ${dependency_target})
      if(TARGET ${dependency_target}_testing)
        list(APPEND libraries ${dependency_target}_testing)
      endif()
    endforeach()
    nimbrel_test_executable(vorlix_${name}_tests ${tests} ${sources})
    target_include_directories(vorlix_${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/VORLIX)
    target_link_libraries(vorlix_${name}_tests PRIVATE ${libraries} vorlix_base_testing GTest::gmock vorlix_test_main
                                                       ${CMAKE_DL_LIBS})
    gtest_discover_tests(vorlix_${name}_tests TEST_PREFIX "vorlix/${name}/" DISCOVERY_TIMEOUT 60 PROPERTIES LABELS app)
    set_property(GLOBAL APPEND PROPERTY VORLIX_LOGIC_TARGETS vorlix_${name}_tests)
  endforeach()
endfunction()

# A planted fixture's test, which passes when `command` prints `expected`
# (a regular expression).
function(_vorlix_planted rule expected)
  add_test(NAME layering/app_planted_${rule} COMMAND ${ARGN})
  set_tests_properties(layering/app_planted_${rule} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

# The include check on tests/fixtures/layering-app/<rule>/, with rules of
# its own.
function(_vorlix_planted_includes rule expected)
  _vorlix_planted(${rule} "${expected}" ${CMAKE_COMMAND} "-DRULES=base=base|ui/kit=ui/kit,base"
                  -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/tests/fixtures/layering-app/${rule}
                  -P ${PROJECT_SOURCE_DIR}/cmake/CheckAppLayering.cmake)
endfunction()

# Configuring the project tests/fixtures/layering-app/<rule>/ with these
# functions.
function(_vorlix_planted_configure rule expected)
  _vorlix_planted(${rule} "${expected}" ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/tests/fixtures/layering-app/${rule}
                  -B ${CMAKE_BINARY_DIR}/layering-app/${rule} -G ${CMAKE_GENERATOR}
                  -DVORLIX_MODULES=${CMAKE_CURRENT_FUNCTION_LIST_FILE})
endfunction()

# The include check, run by ctest on the files as they are then: on the tree,
# and on one planted fixture per rule, each of which must fail with its
# message. The two rules about CMake itself (DEPENDS order, no Qt in logic
# targets) are checked by configuring planted projects.
function(vorlix_add_layering_tests)
  get_property(targets GLOBAL PROPERTY VORLIX_TARGETS)
  set(rules "")
  foreach(target ${targets})
    get_property(name GLOBAL PROPERTY VORLIX_${target}_NAME)
    get_property(depends GLOBAL PROPERTY VORLIX_${target}_DEPENDS)
    string(JOIN "," allowed ${name} ${depends})
    list(APPEND rules "${name}=${allowed}")
  endforeach()
  string(JOIN "|" rules_text ${rules})
  add_test(NAME layering/app_tree
           COMMAND ${CMAKE_COMMAND} "-DRULES=${rules_text}" -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/VORLIX
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckAppLayering.cmake)
  _vorlix_planted_includes(qt_header "base/Planted.h includes <QString>: Qt is for ui/ only")
  _vorlix_planted_includes(ui_include "base/Planted.h includes \"ui/kit/Bind.h\", which is not in base or its DEPENDS")
  _vorlix_planted_includes(core_header
                           "base/Planted.h includes \"terminal/Page.h\", which is not in base or its DEPENDS")
  _vorlix_planted_configure(later_depends
                            "base depends on platform, which does not come before it in the module order")
  _vorlix_planted_configure(logic_links_qt
                            "vorlix_platform links Qt6::Core [(]vorlix_platform -> vorlix_base -> Qt6::Core[)]")
endfunction()

# The first target on the way from `start` to a Qt library, as the path
# "start -> ... -> Qt6::Core", or nothing.
function(_vorlix_path_to_qt start out)
  set(queue ${start})
  set(seen ${start})
  string(MAKE_C_IDENTIFIER "${start}" key)
  set(path_${key} ${start})
  while(queue)
    list(POP_FRONT queue current)
    string(MAKE_C_IDENTIFIER "${current}" key)
    set(path "${path_${key}}")
    set(links "")
    get_target_property(type ${current} TYPE)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      if(property STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(items ${current} ${property})
      if(items)
        list(APPEND links ${items})
      endif()
    endforeach()
    foreach(item ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item MATCHES "^Qt[0-9]*::" OR item MATCHES "(^|/)libQt[0-9]*[A-Za-z]*\\.so")
        set(${out} "${path} -> ${item}" PARENT_SCOPE)
        return()
      endif()
      if(TARGET "${item}" AND NOT item IN_LIST seen)
        list(APPEND seen "${item}")
        list(APPEND queue "${item}")
        string(MAKE_C_IDENTIFIER "${item}" item_key)
        set(path_${item_key} "${path} -> ${item}")
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# At the end of configuring: every DEPENDS names a module that exists, and
# no logic target reaches Qt, directly or through what it links.
function(_vorlix_check_targets)
  get_property(targets GLOBAL PROPERTY VORLIX_TARGETS)
  foreach(target ${targets})
    get_property(name GLOBAL PROPERTY VORLIX_${target}_NAME)
    get_property(depends GLOBAL PROPERTY VORLIX_${target}_DEPENDS)
    foreach(dependency ${depends})
      _vorlix_target(${dependency} dependency_target)
      if(NOT TARGET ${dependency_target})
        message(FATAL_ERROR "${name} depends on ${dependency}, which has no module")
      endif()
    endforeach()
  endforeach()
  get_property(targets GLOBAL PROPERTY VORLIX_LOGIC_TARGETS)
  foreach(target ${targets})
    _vorlix_path_to_qt(${target} path)
    if(path)
      string(REGEX REPLACE "^.* -> " "" qt "${path}")
      message(SEND_ERROR "logic modules and the vorlix executable never link Qt:\n  ${target} links ${qt} (${path})")
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vorlix_check_targets)
