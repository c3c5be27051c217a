# Runs the host offline on a script that changes the gems both ways: the session's own set-gems, which its
# books count, and a write of the stored gems straight into the store past the wallet (as the Java half
# could), which they cannot. The session fails with one line naming that currency with its expected and
# actual end, and nothing else (exit code 1); the summary says what is owed.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(script "${WORK}/money.session")
file(WRITE "${script}" "wait-scene StageSelectLayer 8.0
set-gems 25
store-text gems 7
wait 0.5
")
execute_process(COMMAND "${HOST}" --quiet --data-dir "${WORK}/data" --script "${script}"
  RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, not 1\n${out}\n${err}")
endif()
foreach(wanted "money: coins 10000.00 loaded 0.00 sets 0.00" "; gems 0 loaded 0 sets 25 +0 -0 = 25;"
    "FAILED: money does not reconcile: gems: expected end 25 (before 0, loaded 0, sets 25, credits 0, charges 0), actual end 25 shown, 7 kept"
    "failed=1 " " owed=0,0,0 ")
  string(FIND "${out}${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not printed: ${wanted}\n${out}\n${err}")
  endif()
endforeach()
