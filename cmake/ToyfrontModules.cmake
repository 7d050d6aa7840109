# toyfront_module_includes(TARGET FOLDER): lets TARGET and whatever links it include FOLDER's
# headers as "FOLDER/Name.h", and nothing else of the source tree.
#
# The source root is no include path for the engine and the game: each library sees its own folder
# and, through what it links, the folders of the libraries below it. A wrong include (engine/core
# including a game/ header, engine/math including engine/core) then fails to compile instead of
# waiting for a review. The folder is reached through a symbolic link in the build tree
# (<build>/include/TARGET/FOLDER -> <source>/FOLDER), so new headers need no CMake change.
function(toyfront_module_includes target folder)
  set(_root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(_parent ${_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  if(NOT IS_SYMLINK ${_root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${_root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${_root})
endfunction()
