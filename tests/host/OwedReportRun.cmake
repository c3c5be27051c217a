# Runs the host offline on a script that writes a prize into the owed record and, half a second later,
# takes it out again, as a prize earned and then paid would. --report-owed must print an OWED line at each of
# the two frames, and a kill at a frame must report what the line of that frame says: owed from the first
# line's frame, not before; no longer owed from the second's, still owed the frame before. The kill test aims
# at those frames, so an OWED line one frame off would aim every edge kill at the wrong frame. The relaunch
# after a kill with the prize owed pays it, and its KILLED line gives the coins to the cent; with --report-paid
# a PAID line names the prize it paid.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(script "${WORK}/owed.session")
file(WRITE "${script}" "wait-scene StageSelectLayer 8.0
store-text owedPrizes {\"album\":{\"coins\":1500.25,\"gems\":5,\"blackDiamonds\":0,\"source\":\"album prize\"}}
wait 0.5
store-text owedPrizes
wait 0.5
")

function(run_host data_dir out_var)
  execute_process(COMMAND "${HOST}" --quiet --data-dir "${data_dir}" ${ARGN}
    RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${out_var}_code "${code}" PARENT_SCOPE)
endfunction()

run_host("${WORK}/full" full --script "${script}" --report-owed)
if(NOT full_code EQUAL 0)
  message(FATAL_ERROR "the full run: exit code ${full_code}, not 0\n${full}")
endif()
string(REGEX MATCH "OWED: frame=([0-9]+) owed=1500.25,5,0 album\n" owed_line "${full}")
set(owed_frame "${CMAKE_MATCH_1}")
string(REGEX MATCH "OWED: frame=([0-9]+) owed=0.00,0,0\n" paid_line "${full}")
set(paid_frame "${CMAKE_MATCH_1}")
if(NOT owed_line OR NOT paid_line OR NOT paid_frame GREATER owed_frame)
  message(FATAL_ERROR "no OWED line for the prize owed and then paid:\n${full}")
endif()

math(EXPR before_owed "${owed_frame} - 1")
math(EXPR before_paid "${paid_frame} - 1")
foreach(kill "${before_owed}:0.00,0,0" "${owed_frame}:1500.25,5,0" "${before_paid}:1500.25,5,0"
    "${paid_frame}:0.00,0,0")
  string(REPLACE ":" ";" kill "${kill}")
  list(GET kill 0 frame)
  list(GET kill 1 owed)
  run_host("${WORK}/kill-${frame}" killed --script "${script}" --kill-at-frame ${frame})
  if(NOT killed_code EQUAL 86)
    message(FATAL_ERROR "the kill at frame ${frame}: exit code ${killed_code}, not 86\n${killed}")
  endif()
  string(FIND "${killed}" "KILLED: frame=${frame} balance=10000.00,0,1000 owed=${owed}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the kill at frame ${frame} does not report owed=${owed}:\n${killed}")
  endif()
endforeach()

run_host("${WORK}/kill-${owed_frame}" relaunch --kill-at-frame 30 --report-paid)
string(FIND "${relaunch}" "KILLED: frame=30 balance=11500.25,5,1000 owed=0.00,0,0\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the relaunch does not pay the prize owed at the kill, to the cent:\n${relaunch}")
endif()
# The kill test counts the prizes paid over a killed run and its relaunch: the launch's payment names its prize.
string(FIND "${relaunch}" "PAID: frame=0 id=album source=album prize\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the relaunch's payment has no PAID line naming the prize:\n${relaunch}")
endif()
