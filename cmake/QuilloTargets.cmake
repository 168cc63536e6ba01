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

# The test files each instantiate the same templates (GoogleTest's, the standard library's,
# our containers'), and with the sanitizers on, generating that code again in every file is
# most of their compile time. A test program given to quillo_unity_batches is compiled in
# batches of files, each batch one unit, so that a batch generates the shared code once. The
# files are included whole, by their own paths, in the order they are listed: tests register
# and run as before. A file whose file-local names clash with another's is kept out of the
# batches (QUILLO_UNITY_ALONE); configure with -DQUILLO_UNITY=OFF to check that every file
# compiles on its own includes.
option(QUILLO_UNITY "Compile the test programs' files in batches" ON)
set(QUILLO_UNITY_BATCH_SIZE 8)
# Test files (relative to tests/) compiled alone.
set(QUILLO_UNITY_ALONE ceng/ceng_test.cpp ceng/utils/xml/cxmlfile_test.cpp)
# quillo_unity_batches(target): called from tests/CMakeLists.txt for each test program.
function(quillo_unity_batches target)
  if(NOT QUILLO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUILLO_UNITY_BATCH_SIZE})
  # A batch includes its files as GCC includes headers, so a test class whose fixture lives in
  # its file's anonymous namespace would be reported, which a file compiled alone never is.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(file IN LISTS QUILLO_UNITY_ALONE)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
