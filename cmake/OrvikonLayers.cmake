# The layers of the library: each folder under orvikon/ is compiled as an object library of
# its own and linked into the one shared library `orvikon`.
#
# Every include names the library ("orvikon/<layer>/<unit>.h"), so an include path of the
# source root would let a layer see all others. Instead each layer sees only a staged tree
# in the build folder, layers/<layer>/orvikon/..., holding symbolic links to its own folder
# and the folders of the layers it may include; an include against the layers then fails
# to compile with "No such file or directory".
#
#   orv_layer(<folder> [USES <folder>...] [PUBLIC <dep>...] [PRIVATE <dep>...])
#
# USES    the layers the folder may include (declared before it, so that their PUBLIC
#         dependencies are known).
# PUBLIC  dependencies its headers expose: every layer that USES it compiles with them too.
# PRIVATE dependencies of its sources only.
#
# A folder that does not exist yet is skipped; its parent is watched so that creating the
# folder re-runs the configuration.

# The target name of a layer folder: backends/raster -> orv_backends_raster.
function(orv_layer_target folder out_var)
  string(REPLACE "/" "_" name "orv_${folder}")
  set(${out_var} ${name} PARENT_SCOPE)
endfunction()

function(orv_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;PUBLIC;PRIVATE")
  orv_layer_target(${folder} target)
  set_property(GLOBAL PROPERTY ORV_LAYER_PUBLIC_${target} ${arg_PUBLIC})

  set(source_dir ${PROJECT_SOURCE_DIR}/orvikon/${folder})
  set(stage ${PROJECT_BINARY_DIR}/layers/${target})
  # Made afresh each time, so that a layer dropped from USES (or removed) disappears.
  file(REMOVE_RECURSE ${stage})
  if(NOT IS_DIRECTORY ${source_dir})
    get_filename_component(parent ${source_dir} DIRECTORY)
    while(NOT IS_DIRECTORY ${parent})
      get_filename_component(parent ${parent} DIRECTORY)
    endwhile()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${parent})
    return()
  endif()

  set(deps ${arg_PUBLIC} ${arg_PRIVATE})
  foreach(visible IN ITEMS ${folder} LISTS arg_USES)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/orvikon/${visible})
      continue()
    endif()
    get_filename_component(link_parent ${stage}/orvikon/${visible} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/orvikon/${visible} ${stage}/orvikon/${visible} SYMBOLIC)
    if(NOT visible STREQUAL folder)
      orv_layer_target(${visible} used)
      get_property(used_public GLOBAL PROPERTY ORV_LAYER_PUBLIC_${used})
      list(APPEND deps ${used_public})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)

  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${source_dir}/*.h)
  add_library(${target} OBJECT ${sources} ${headers})
  target_include_directories(${target} PRIVATE ${stage})
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PRIVATE ${deps})
  target_link_libraries(orvikon PRIVATE ${target})

  # Only public headers are installed: a *_p.h header belongs to the library's sources.
  set(public_headers ${headers})
  list(FILTER public_headers EXCLUDE REGEX "_p\\.h$")
  install(FILES ${public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvikon/${folder})
endfunction()
