# A session played with --gl (every frame drawn) and with --gl-snapshots-only (only the snapshots' frames): the
# option changes what is drawn, never what is played, so both runs end with the same summary (all but the
# log-line count and the frame times, which follow the threads' timing) and write the same snapshots, picture
# for picture and scene tree for scene tree (RunSession.cmake leaves each run's summary.txt beside them).
#   cmake -DEVERY=<folder of the --gl run> -DSNAPSHOTS_ONLY=<folder of the --gl-snapshots-only run>
#     -P GlSnapshotsOnlySame.cmake
if(NOT EXISTS "${EVERY}/summary.txt" OR NOT EXISTS "${SNAPSHOTS_ONLY}/summary.txt")
  message("SKIPPED: no GL session in ${EVERY} and ${SNAPSHOTS_ONLY} (no EGL context on this machine?)")
  return()
endif()
function(summary_of folder out_var)
  file(READ "${folder}/summary.txt" summary)
  string(REGEX REPLACE " log-lines=[0-9]+" "" summary "${summary}")
  string(REGEX REPLACE " longest-frame-ms=.*$" "" summary "${summary}")
  set(${out_var} "${summary}" PARENT_SCOPE)
endfunction()
summary_of("${EVERY}" every)
summary_of("${SNAPSHOTS_ONLY}" only)
message(STATUS "every frame:     ${every}")
message(STATUS "snapshots only:  ${only}")
if(NOT every STREQUAL only)
  message(FATAL_ERROR "FAILED: the summary with --gl-snapshots-only differs from the one with --gl:\n"
    "  --gl:                ${every}\n  --gl-snapshots-only: ${only}")
endif()

file(GLOB every_shots RELATIVE "${EVERY}" "${EVERY}/*.png" "${EVERY}/*.txt")
file(GLOB only_shots RELATIVE "${SNAPSHOTS_ONLY}" "${SNAPSHOTS_ONLY}/*.png" "${SNAPSHOTS_ONLY}/*.txt")
# Each run's processor times and its summary (compared above) are no snapshots.
list(FILTER every_shots EXCLUDE REGEX "^(tagged-frames|summary)\\.txt$")
list(FILTER only_shots EXCLUDE REGEX "^(tagged-frames|summary)\\.txt$")
list(SORT every_shots)
list(SORT only_shots)
if(NOT every_shots STREQUAL only_shots OR every_shots STREQUAL "")
  message(FATAL_ERROR "FAILED: the snapshots differ in name:\n  --gl: ${every_shots}\n"
    "  --gl-snapshots-only: ${only_shots}")
endif()
foreach(shot ${every_shots})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${EVERY}/${shot}" "${SNAPSHOTS_ONLY}/${shot}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "FAILED: the snapshot ${shot} differs between ${EVERY} and ${SNAPSHOTS_ONLY}")
  endif()
endforeach()
list(LENGTH every_shots count)
message(STATUS "--gl-snapshots-only: the summary of --gl and its ${count} snapshot files")
