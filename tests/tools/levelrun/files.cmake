# The files of a levelrun, quillo or quillo --replay run, case by case, each with a player's folder of
# its own: every file asked for that cannot be written (a folder in its place, a read-only
# folder, a device) is named with its reason and fails the run, with no "saved as" line; a
# level or recording named in the player's folder is not read through a link leading out of
# it (a warning names it; the game's own level is played in place of a copy).
#   cmake -DLEVELRUN=... -DQUILLO=... -DLEVEL=... -DWORK=... -P files.cmake
foreach(var LEVELRUN QUILLO LEVEL WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "files: ${var} is not set")
  endif()
endforeach()

# Root writes past permission bits; without its file-override capabilities it meets them as
# anyone does.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_anyone "")
if(uid STREQUAL "0")
  set(as_anyone setpriv --bounding-set -dac_override,-dac_read_search)
endif()

file(REMOVE_RECURSE ${WORK})
set(failures "")

# run(NAME STATUS PATTERN ABSENT SETUP command...): SETUP is "folder:PATH", "readonly:PATH",
# "link:PATH=TARGET" (PATH in the player's folder, TARGET relative to the case's folder) or
# "-". Each part of PATTERN (parts joined by "@AND@": standard output and error interleave
# in no fixed order) must be found in the output, ABSENT ("-" for none) must not.
function(run name status pattern absent setup)
  set(case ${WORK}/${name})
  set(documents ${case}/documents)
  file(MAKE_DIRECTORY ${documents} ${case}/elsewhere ${case}/readonly)
  file(WRITE ${case}/elsewhere/level.xml "<Level>\n</Level>\n")
  file(WRITE ${case}/elsewhere/recording.xml "<Playback>\n<Level>\nlinked.xml\n</Level>\n</Playback>\n")
  file(WRITE ${documents}/replay.xml "<Playback>\n<Level>\nlinked.xml\n</Level>\n</Playback>\n")
  set(prefix "")
  if(setup MATCHES "^folder:(.*)")
    file(MAKE_DIRECTORY ${documents}/${CMAKE_MATCH_1})
  elseif(setup MATCHES "^readonly:(.*)")
    file(CHMOD ${case}/${CMAKE_MATCH_1} PERMISSIONS OWNER_READ OWNER_EXECUTE)
    set(prefix ${as_anyone})
  elseif(setup MATCHES "^link:(.*)=(.*)")
    file(CREATE_LINK ${case}/${CMAKE_MATCH_2} ${documents}/${CMAKE_MATCH_1} SYMBOLIC)
  endif()
  string(REPLACE "@CASE@" "${case}" args "${ARGN}")
  set(ENV{QUILLO_DOCUMENTS} ${documents})
  execute_process(COMMAND ${prefix} ${args} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  file(CHMOD ${case}/readonly ${documents} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  string(REPLACE "@CASE@" "${case}" pattern "${pattern}")
  set(wrong "")
  if(NOT result STREQUAL status)
    string(APPEND wrong " status ${result}, not ${status};")
  endif()
  set(rest "${pattern}")
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "@AND@" at)
    if(at EQUAL -1)
      set(part "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${at} part)
      math(EXPR after "${at} + 5")
      string(SUBSTRING "${rest}" ${after} -1 rest)
    endif()
    if(NOT output MATCHES "${part}")
      string(APPEND wrong " no \"${part}\";")
    endif()
  endwhile()
  if(NOT absent STREQUAL "-" AND output MATCHES "${absent}")
    string(APPEND wrong " \"${absent}\" printed;")
  endif()
  if(NOT wrong STREQUAL "")
    set(failures "${failures}${name}:${wrong}\n${output}\n" PARENT_SCOPE)
  endif()
endfunction()

set(saved "saved as")
run(save_written 0 "saved as @CASE@/documents/mine\\.xml" - -
    ${LEVELRUN} ${LEVEL} --frames 1 --save mine.xml)
run(save_onto_folder 1 "\\[ERROR\\] Could not write the XML file \"@CASE@/documents/mine\\.xml\": it is a folder"
    ${saved} folder:mine.xml ${LEVELRUN} ${LEVEL} --frames 1 --save mine.xml)
run(save_into_read_only_folder 1
    "\\[ERROR\\] Could not write the XML file \"@CASE@/documents/mine\\.xml\": its folder cannot be written \\(Permission denied\\)"
    ${saved} readonly:documents ${LEVELRUN} ${LEVEL} --frames 1 --save mine.xml)
run(record_into_read_only_folder 1
    "\\[ERROR\\] Could not write the XML file \"@CASE@/readonly/rec\\.xml\": its folder cannot be written \\(Permission denied\\)"
    ${saved} readonly:readonly ${LEVELRUN} data/levels/level01.xml --frames 1 --record @CASE@/readonly/rec.xml)
run(record_onto_device 1 "\\[ERROR\\] Could not write the XML file \"/dev/full\": it is not a regular file"
    ${saved} - ${LEVELRUN} data/levels/level01.xml --frames 1 --record /dev/full)
run(record_without_running_file 1
    "\\[ERROR\\] No recording written to \"@CASE@/rec\\.xml\": its running file \"data/recordings/temp/current_recording\\.tmp\" could not be written during the play \\(it is a folder\\)"
    ${saved} folder:datarecordingstempcurrent_recording.tmp
    ${LEVELRUN} data/levels/level01.xml --frames 1 --record @CASE@/rec.xml)
run(capture_into_read_only_folder 1 "0 frames captured into @CASE@/readonly\n@AND@\\[ERROR\\] 2 frames could not be saved into \"@CASE@/readonly\""
    - readonly:readonly ${LEVELRUN} ${LEVEL} --frames 2 --capture @CASE@/readonly)
run(game_capture_into_read_only_folder 1
    "0 frames captured into @CASE@/readonly\n@AND@\\[ERROR\\] 2 frames could not be saved into \"@CASE@/readonly\""
    - readonly:readonly ${QUILLO} --headless --frames 2 --capture @CASE@/readonly)
run(copy_linked_out 0
    "\\[WARNING\\] The player's copy \"datalevelslevel01\\.xml\" of \"data/levels/level01\\.xml\" is a link to a file outside the player's folder; it is not read, and the game's own file is read instead\\.\n@AND@level data/levels/level01\\.xml: [1-9][0-9]* bodies"
    - link:datalevelslevel01.xml=elsewhere/level.xml ${LEVELRUN} data/levels/level01.xml --frames 1)
run(replayed_level_linked_out 1
    "\\[WARNING\\] The file \"linked\\.xml\" is a link to a file outside the player's folder; it is not read, and nothing is loaded from it\\.\n\\[ERROR\\] The level \"linked\\.xml\" cannot be read"
    - link:linked.xml=elsewhere/level.xml ${QUILLO} --replay replay.xml --frames 1)
run(recording_linked_out 1
    "\\[WARNING\\] The file \"solution\\.xml\" is a link to a file outside the player's folder"
    - link:solution.xml=elsewhere/recording.xml ${QUILLO} --replay solution.xml --frames 1)

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "files:\n${failures}")
endif()
