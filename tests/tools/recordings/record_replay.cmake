# Records a solution with levelrun --record, replays the recording with quillo --replay and
# fails unless both runs finish the level in the same frame with the same result line. The
# level is copied into the player's folder (QUILLO_DOCUMENTS), since a recording names its
# level inside the game's data or that folder.
#   cmake -DLEVELRUN=... -DQUILLO=... -DLEVEL=... -DEVENTS=... -DRECORDING=... -P record_replay.cmake
foreach(var LEVELRUN QUILLO LEVEL EVENTS RECORDING)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "record_replay: ${var} is not set")
  endif()
endforeach()

function(finish_of out_var)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE status ERROR_QUIET)
  string(REGEX MATCH "frame [0-9]+: level finished\nresult: [^\n]*" finish "${output}")
  if(finish STREQUAL "")
    message(FATAL_ERROR "record_replay: the level did not finish (status ${status}):\n${output}")
  endif()
  set(${out_var} "${finish}" PARENT_SCOPE)
endfunction()

if("$ENV{QUILLO_DOCUMENTS}" STREQUAL "")
  message(FATAL_ERROR "record_replay: QUILLO_DOCUMENTS is not set")
endif()
file(COPY ${LEVEL} DESTINATION $ENV{QUILLO_DOCUMENTS})
get_filename_component(level_name ${LEVEL} NAME)

finish_of(recorded ${LEVELRUN} ${level_name} --frames 3000 --events ${EVENTS} --record ${RECORDING})
finish_of(replayed ${QUILLO} --replay ${RECORDING})
if(NOT recorded STREQUAL replayed)
  message(FATAL_ERROR "record_replay: recorded\n${recorded}\nbut replayed\n${replayed}")
endif()
message(STATUS "same finish: ${replayed}")
