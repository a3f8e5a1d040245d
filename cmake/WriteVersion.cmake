# Run at build time (cmake -P) by the target project_version_files of
# cmake/Version.cmake. Writes OUTPUT_DIR/version.h for the programs and
# OUTPUT_DIR/version.cmake for the packages.
#
# Inputs: SOURCE_DIR, OUTPUT_DIR, VERSION (the project version) and GIT (the
# git program; empty when there is none).
#
# The commit is taken only when SOURCE_DIR is itself the top of a checkout:
# sources unpacked inside some other repository do not take its commit.
# "modified" is added when tracked files differ from that commit.

set(commit "")
set(commit_time "")
set(modified FALSE)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE top_status
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(top_status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(top_status EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(commit "")
    endif()
  endif()
  if(commit)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            ${GIT} -C ${SOURCE_DIR} log -1 --format=%cd --date=format-local:%Y%m%d%H%M%S
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      set(modified TRUE)
    endif()
  endif()
endif()

# The line `scenario --version` prints.
set(version_line "scenario ${VERSION}")
# The version of the packages. A build from a checkout sorts after the
# release it follows and before the next, in commit order:
# 1.0.0+git20250101120000.1a2b3c4d5e6f.
set(package_version "${VERSION}")
if(commit)
  if(modified)
    string(APPEND version_line " (commit ${commit}, modified)")
  else()
    string(APPEND version_line " (commit ${commit})")
  endif()
  set(package_version "${VERSION}+git${commit_time}.${commit}")
endif()

# file(CONFIGURE) replaces a file only when its text changes, so an unchanged
# version rebuilds nothing.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(CONFIGURE OUTPUT ${OUTPUT_DIR}/version.h CONTENT [[
// The version of the programs, written by the build (cmake/WriteVersion.cmake)
// from the project version and, in a build from a checkout, the commit.
#pragma once

namespace scenario::build {

// The project version, e.g. 1.0.0.
inline constexpr const char* kVersion = "@VERSION@";
// The commit the programs were built from; empty outside a checkout.
inline constexpr const char* kCommit = "@commit@";
// What `scenario --version` prints.
inline constexpr const char* kVersionLine = "@version_line@";

}  // namespace scenario::build
]] @ONLY)
file(CONFIGURE OUTPUT ${OUTPUT_DIR}/version.cmake CONTENT [[
# The version of the packages, written by the build (cmake/WriteVersion.cmake).
set(SCENARIO_PACKAGE_VERSION "@package_version@")
set(SCENARIO_VERSION_LINE "@version_line@")
]] @ONLY)
