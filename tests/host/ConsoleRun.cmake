# The console of the main job: the host plays the default session as scripts/run.sh does, its game log in a
# file (--game-log). The console keeps the session's own lines (the steps, the spins, the snapshots, the money and
# the summary) and no line of the game's log; the file holds every line the game logged (the summary's
# log-lines count). Then short launches: without --game-log the log stays on standard error as before; with
# --verbose it is on standard error and in the file alike, and a run killed abruptly leaves every line logged
# before the kill in the file; a file that cannot be written ends the run before the launch.
#   cmake -DHOST=... -DPACKAGE=... -DSCRIPT=... -DWORK=... -P ConsoleRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Lines a launch always logs: analytics events and the Java half's stand-ins.
set(game_markers "AnalyticX::sendToAnalytic - [eventTag: SESSION_START]" "[java half] ")

# The text's lines as a list: the characters a list would split or group on are kept as placeholders.
function(lines_of text out_var)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

set(session "${WORK}/session")
file(MAKE_DIRECTORY "${session}")
execute_process(
  COMMAND "${HOST}" --package "${PACKAGE}" --data-dir "${session}/data" --snapshots "${session}"
    --game-log "${session}/game.log" --script "${SCRIPT}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(console "${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the default session: exit code ${code}, not 0\n${console}")
endif()
file(READ "${session}/game.log" game_log)
foreach(marker ${game_markers})
  string(FIND "${console}" "${marker}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the game's log is on the console (${marker}):\n${console}")
  endif()
  string(FIND "${game_log}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the game's log file lacks ${marker}:\n${game_log}")
  endif()
endforeach()
foreach(wanted "game log: ${session}/game.log\n" "\nspin 1: bet " "\nsnapshot: ${session}/02-lobby-first-run.png\n"
    "\nmoney: coins 10000.00 loaded ")
  string(FIND "${console}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not on the console: ${wanted}\n${console}")
  endif()
endforeach()
string(REGEX MATCH "\nSUMMARY: [^\n]* failed=0 [^\n]* log-lines=([0-9]+) " summary "${out}")
if(NOT summary)
  message(FATAL_ERROR "no SUMMARY line without failures on standard output:\n${console}")
endif()
set(logged "${CMAKE_MATCH_1}")
# Every line the game logged is in the file (a line may hold line breaks of its own, so at least that many).
string(REGEX REPLACE "[^\n]" "" breaks "${game_log}")
string(LENGTH "${breaks}" file_lines)
if(file_lines LESS logged)
  message(FATAL_ERROR "the game logged ${logged} lines, its log file holds ${file_lines}")
endif()
# No console line is one of the game's, whatever the game logs.
lines_of("${game_log}" game_lines)
lines_of("${console}" console_lines)
foreach(line IN LISTS console_lines)
  if(line STREQUAL "")
    continue()
  endif()
  list(FIND game_lines "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a line of the game's log is on the console: ${line}")
  endif()
endforeach()

# Short launches, offline: the options, then what standard error and the file must show.
function(launch name code_wanted)
  set(dir "${WORK}/${name}")
  execute_process(COMMAND "${HOST}" --package "${PACKAGE}" --data-dir "${dir}/data" --no-snapshots ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL code_wanted)
    message(FATAL_ERROR "${name}: exit code ${code}, not ${code_wanted}\n${out}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

launch(plain 0 --frames 20)
foreach(marker ${game_markers})
  string(FIND "${err}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "without --game-log the game's log is not on standard error (${marker}):\n${err}")
  endif()
endforeach()
string(FIND "${out}" "game log:" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "without --game-log the host names a game log file:\n${out}")
endif()

# Killed with _Exit: no buffer is flushed, so only what was written line by line is in the file.
launch(verbose-killed 86 --frames 60 --kill-at-frame 20 --verbose --game-log "${WORK}/verbose-killed/game.log")
file(READ "${WORK}/verbose-killed/game.log" game_log)
string(FIND "${game_log}" "AnalyticX::sendToAnalytic" at)
if(at EQUAL -1 OR NOT game_log STREQUAL err)
  message(FATAL_ERROR "--verbose: standard error and the killed run's log file differ\n"
    "standard error:\n${err}\nthe file:\n${game_log}")
endif()

# A folder where the file should be: the host says so and exits before the launch.
file(MAKE_DIRECTORY "${WORK}/unwritable/game.log")
launch(unwritable 1 --frames 20 --game-log "${WORK}/unwritable/game.log")
string(FIND "${err}" "quorvex_host: cannot write the game's log ${WORK}/unwritable/game.log" at)
if(at EQUAL -1)
  message(FATAL_ERROR "an unwritable game log is not named:\n${err}")
endif()
