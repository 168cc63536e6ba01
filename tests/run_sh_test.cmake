# Runs run.sh from a folder outside the repository with a recording and a capture folder both
# named relative to that folder: the recording must be read from there and the frames written
# there, and the run must report the frames it wrote; nothing of the build (the game is built)
# nor any other stray line comes before the game's own. RUN_SH is the script, BUILD_DIR a build
# folder whose game is already built (so nothing is rebuilt), RECORDING a short recording.
#   cmake -DRUN_SH=... -DBUILD_DIR=... -DRECORDING=... -P run_sh_test.cmake
foreach(var RUN_SH BUILD_DIR RECORDING)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_sh_test: ${var} is not set")
  endif()
endforeach()

set(temp "$ENV{TMPDIR}")
if(temp STREQUAL "")
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(caller ${temp}/quillo-run-sh-${tag})
file(MAKE_DIRECTORY ${caller})
file(COPY_FILE ${RECORDING} ${caller}/my_rec.xml)
get_filename_component(repo ${RUN_SH} DIRECTORY)
set(repo_had_relcap FALSE)
if(EXISTS ${repo}/relcap)
  set(repo_had_relcap TRUE)
endif()

set(ENV{QUILLO_BUILD_DIR} ${BUILD_DIR})
execute_process(COMMAND bash ${RUN_SH} --replay my_rec.xml --frames 20 --capture relcap --capture-every 10
                WORKING_DIRECTORY ${caller} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
file(GLOB written RELATIVE ${caller}/relcap ${caller}/relcap/*.png)
file(REMOVE_RECURSE ${caller})

# The recording is not finished after 20 frames: status 3 is the replay's own answer.
if(NOT status EQUAL 3)
  message(FATAL_ERROR "run_sh_test: run.sh ended with ${status}:\n${output}\n${errors}")
endif()
if(NOT output MATCHES "level data/levels/[a-z0-9_]+\\.xml: ")
  message(FATAL_ERROR "run_sh_test: the recording in the caller's folder was not played:\n${output}\n${errors}")
endif()
list(SORT written)
if(NOT written STREQUAL "frame_0010.png;frame_0020.png")
  message(FATAL_ERROR "run_sh_test: the caller's relcap holds \"${written}\", not the 2 frames:\n${output}")
endif()
if(NOT repo_had_relcap AND EXISTS ${repo}/relcap)
  message(FATAL_ERROR "run_sh_test: a relcap folder was made in the repository")
endif()
if(NOT output MATCHES "\n2 frames captured into relcap\n")
  message(FATAL_ERROR "run_sh_test: the frames written are not reported:\n${output}")
endif()
if(output MATCHES "Built target|Re-checking|no work to do|sdk version")
  message(FATAL_ERROR "run_sh_test: stray lines before the game's own:\n${output}")
endif()
