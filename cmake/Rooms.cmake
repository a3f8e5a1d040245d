# The rooms of the code (docs/architecture.md): one folder, one library.
#
# A room's headers are found only through the library of that room. Each
# room library puts on the include path a directory of its own that holds
# nothing but its folder (a symbolic link to it), so "tools/session/x.h" is
# found only by a room that links tool_session, or that links a room whose
# own headers include it and which therefore links tool_session PUBLIC. A
# room links the rooms it includes PRIVATE, and PUBLIC only those its headers
# include. An include of a room not linked is an error of the build, as the
# layering test makes an include the table of rooms does not name one.
#
# Where the build directory cannot hold symbolic links, every room gets the
# source root instead: the build then no longer stops a wrong include, and
# the layering test alone does.
function(room_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/room_headers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} RESULT linked SYMBOLIC)
  if(NOT linked STREQUAL "0")
    set(root ${PROJECT_SOURCE_DIR})
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# What is no room: the tests, the benchmarks and the fuzz targets include
# from the source root, their own helpers and any room's headers.
add_library(source_root INTERFACE)
target_include_directories(source_root INTERFACE ${PROJECT_SOURCE_DIR})
