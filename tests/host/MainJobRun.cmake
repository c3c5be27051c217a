# The main job after another session on the same output folder, as scripts/run.sh plays them with the tree's
# programs: first a short session of a returning player at level 20 whose "#! test-server" line gets it the test
# server without --with-test-server, which backs the store up to the Java half's external storage (with its level)
# and writes its sound; then the default session, which must start as a new installation: nothing of the first
# run's is left (no backup whose higher level asks the new player to connect and restore it, no sound, no first
# session's files), its backup is made, and a session named with --script ends without the math reports.
#   cmake -DRUN=.../scripts/run.sh -DBUILD=... -DDEFAULT=.../default.session -DWORK=... -P MainJobRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(out "${WORK}/out")
file(WRITE "${WORK}/first.store" "notFirstTime bool true
isFirstTime bool false
appVersion text 2.200
appLoad bool true
seen_first_experience_on_stage_select_lobby bool true
level int 20
")
file(WRITE "${WORK}/first.session" "#! test-server
#! store first.store
wait-scene StageSelectLayer 8.0
background
clock 10
foreground
wait 1.0
expect-log BackupManager::backupUserData - data backed up without errors
expect-log [java half] saveLevelToBackup: level 20
")

# Fails, saying why, unless each of the texts after WHY is in the text (HOW "in") or not in it (HOW "out").
function(expect_texts text how why)
  foreach(part ${ARGN})
    string(FIND "${text}" "${part}" at)
    if((how STREQUAL "in" AND at EQUAL -1) OR (how STREQUAL "out" AND NOT at EQUAL -1))
      message(FATAL_ERROR "${why} (${part})\n${text}")
    endif()
  endforeach()
endfunction()

function(run_main_job name)
  execute_process(COMMAND bash "${RUN}" --no-build --build "${BUILD}" --out "${out}" ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE console ERROR_VARIABLE console)
  file(WRITE "${WORK}/${name}.txt" "${console}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: exit code ${code}, not 0\n${console}")
  endif()
  set(console "${console}" PARENT_SCOPE)
endfunction()

run_main_job(first --script "${WORK}/first.session" --audio-out "${out}/sound.wav")
expect_texts("${console}" in "first: the session's \"#! test-server\" line got it no server"
  "asks for the test game server" "\ntest game server: http://127.0.0.1:" "\nserver: http://127.0.0.1:")
foreach(left "data-external/backup-level" "sound.wav" "tagged-frames.txt")
  if(NOT EXISTS "${out}/${left}")
    message(FATAL_ERROR "first: the run left no ${left} for the next one to find")
  endif()
endforeach()

run_main_job(default --script "${DEFAULT}")
foreach(gone "sound.wav" "test-server.log")
  if(EXISTS "${out}/${gone}")
    message(FATAL_ERROR "default: the first run's ${gone} is still in ${out}")
  endif()
endforeach()
file(READ "${out}/game.log" game_log)
expect_texts("${game_log}" out "default: the new installation found the first run's backup"
  "level in backup 20" "so we can restore it")
expect_texts("${console}" out "default: on the console" "FAILED:" "math reports")
string(REGEX MATCH "\nSUMMARY: [^\n]* failed=0 " summary "${console}")
if(NOT summary)
  message(FATAL_ERROR "default: no SUMMARY line without failures\n${console}")
endif()
