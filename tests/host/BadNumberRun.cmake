# Runs the host on a script whose number does not read: it must stop before the game starts, exit with 2 and
# name the script file and the line.
file(MAKE_DIRECTORY "${WORK}")
set(script "${WORK}/bad-number.session")
file(WRITE "${script}" "# a number that is no number\nwait 0.5\nframes 99999999999\n")
execute_process(COMMAND "${HOST}" --quiet --data-dir "${WORK}/data" --script "${script}"
  RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "exit code ${code}, not 2\n${out}\n${err}")
endif()
string(FIND "${err}" "${script}: line 3: 'frames' takes a whole number" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the message names no file and line:\n${err}")
endif()
