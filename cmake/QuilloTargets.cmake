# Helpers that keep the per-folder build rules in one place: each library gathers the
# sources of its folders, so adding a file needs no edit here.

function(quillo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# quillo_add_library(name [DIRS d...] [RECURSE_DIRS d...] [EXCLUDE f...] [EXCLUDE_DIRS d...] [LIBS l...])
# DIRS take only the folder's own sources; RECURSE_DIRS take every source below the folder,
# but for those below EXCLUDE_DIRS.
function(quillo_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;RECURSE_DIRS;EXCLUDE;EXCLUDE_DIRS;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_RECURSE_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${excluded})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(NOT sources)
    # A subsystem with no sources yet still exists as a target, so links stay stable.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  quillo_warnings(${name})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Links our libraries whole into an executable. The subsystems call each other both ways
# (the core reads the device layer's ticks and paths, the device layer logs through the
# core), so whole-archive linking also spares us ordering the static libraries.
function(quillo_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# Keeps a copy of the music decoder's module (quillo_music_decoder, see platform/music_codec.h)
# in the folder of the current CMakeLists, where the executable target that plays music is
# built, as the game finds it in its own folder; the copy follows every rebuild of the module.
function(quillo_music_module_beside target)
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(MAKE_C_IDENTIFIER "quillo_music_decoder_in_${folder}" copy_target)
  if(NOT TARGET ${copy_target})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${QUILLO_MUSIC_MODULE_FILE})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillo_music_decoder> ${copy}
      DEPENDS quillo_music_decoder VERBATIM)
    add_custom_target(${copy_target} DEPENDS ${copy})
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()
