# What a build is, read at each configure: the application's version, and
# from the checkout its build number and commit. Outside a checkout the
# build number is 0 and there is no commit.
set(VORLIX_SHORT_VERSION ${PROJECT_VERSION})
execute_process(COMMAND git rev-list --count HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE VORLIX_BUILD_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT VORLIX_BUILD_VERSION MATCHES "^[0-9]+$")
  set(VORLIX_BUILD_VERSION 0)
endif()
execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE VORLIX_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT VORLIX_COMMIT MATCHES "^[0-9a-f]+$")
  set(VORLIX_COMMIT "")
endif()
