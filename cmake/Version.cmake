# The version of both programs, from one place: the project version of the
# top CMakeLists.txt and, when the sources are a git checkout, the commit
# they were built from. The commit is read at every build, not only when
# CMake configures, so a build after a new commit reports that commit; the
# files are rewritten only when what they say changes, so an unchanged
# commit recompiles nothing.
#
# Target project_version: an interface library whose users can include
# "generated/version.h". The same run writes generated/version.cmake, which
# the packages take their version from (packaging/CPackProjectConfig.cmake).
find_package(Git QUIET)
set(SCENARIO_VERSION_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_target(project_version_files
  COMMAND ${CMAKE_COMMAND}
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DOUTPUT_DIR=${SCENARIO_VERSION_DIR}
          -DVERSION=${PROJECT_VERSION}
          -DGIT=${GIT_EXECUTABLE}
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteVersion.cmake
  BYPRODUCTS ${SCENARIO_VERSION_DIR}/version.h ${SCENARIO_VERSION_DIR}/version.cmake
  COMMENT "Reading the version and the commit"
  VERBATIM)
add_library(project_version INTERFACE)
target_include_directories(project_version INTERFACE ${CMAKE_BINARY_DIR})
add_dependencies(project_version project_version_files)
