# Runs the host offline on a script of `bonus KIND` steps: with no machine open the step fails with its line; on
# "retro", a machine-specific kind it has no game for fails with its line (the machine ends it unscored: its
# win popup's OK, 7010, closes it), and the wheel's kind then opens the wheel through the machine's own hand-on. The session fails as a whole (exit code 1).
# The failures are on standard output among the steps, each after the step before it, naming its script line.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(script "${WORK}/bonus-verb.session")
# A returning player: the new player's guidance would hold the machine busy.
file(WRITE "${WORK}/bonus-verb.store" "notFirstTime bool true
isFirstTime bool false
appVersion text 2.200
appLoad bool true
seen_first_experience_on_stage_select_lobby bool true
level int 20
")
file(WRITE "${script}" "#! store bonus-verb.store
wait-scene StageSelectLayer 8.0
bonus 1
open-machine retro
wait-scene BaseStage 5.0
wait 2.0
bonus 17
wait 1.0
tap-node 7010
wait 2.0
bonus 1
wait 1.0
expect-node BonusWheelLayer
")
execute_process(COMMAND "${HOST}" --quiet --data-dir "${WORK}/data" --script "${script}"
  RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, not 1\n${out}\n${err}")
endif()
foreach(wanted "FAILED: bonus 1: no machine is open (running Scene/StageSelectLayer)"
    "FAILED: bonus 17: retro has no bonus game of that kind" "bonus 1: BonusWheelLayer on retro"
    "failed=2 ")
  string(FIND "${out}${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not printed: ${wanted}\n${out}\n${err}")
  endif()
endforeach()
set(rest "${out}")
foreach(wanted "wait-scene StageSelectLayer: after "
    "\nFAILED: bonus 1: no machine is open (running Scene/StageSelectLayer) [line 3: bonus 1]\n"
    "\nwait-scene BaseStage: after " "\nFAILED: bonus 17: retro has no bonus game of that kind [line 7: bonus 17]\n"
    "\nbonus 1: BonusWheelLayer on retro\n" "\nSUMMARY: ")
  string(FIND "${rest}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not on standard output in the order of the steps: ${wanted}\n${out}")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
