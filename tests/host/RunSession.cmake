# One session of the host as a new installation (its folder emptied first): cmake -DHOST=... [-DSEED=...]
# -DMAX_FRAMES=... -DPACKAGE=... -DSCRIPT=... -DOUT=... -P RunSession.cmake. Without SEED the host draws from
# its own default seed, as scripts/run.sh runs it. Fails when the host does. -DEXTRA=--gl (or
# --gl-snapshots-only) adds the host's option; its exit code 77 (no EGL context) prints the SKIPPED line the GL
# ctests skip on.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(seed_args)
if(DEFINED SEED AND NOT SEED STREQUAL "")
  set(seed_args --seed "${SEED}")
endif()
# A ceiling on the process's peak resident memory (-DPEAK_RSS_MB=N): the host fails the run past it.
set(ceiling_args)
if(DEFINED PEAK_RSS_MB AND NOT PEAK_RSS_MB STREQUAL "")
  set(ceiling_args --peak-rss-ceiling-mb "${PEAK_RSS_MB}")
endif()
execute_process(
  COMMAND "${HOST}" --quiet ${seed_args} ${ceiling_args} --max-frames "${MAX_FRAMES}" --package "${PACKAGE}"
    --data-dir "${OUT}/data" --snapshots "${OUT}" --script "${SCRIPT}" ${EXTRA}
  RESULT_VARIABLE result OUTPUT_VARIABLE console ECHO_OUTPUT_VARIABLE)
# The summary line beside the snapshots, for a check that compares two runs.
string(REGEX MATCH "SUMMARY: [^\n]*" summary "${console}")
if(NOT summary STREQUAL "")
  file(WRITE "${OUT}/summary.txt" "${summary}\n")
endif()
if(result EQUAL 77)
  message("SKIPPED: no EGL context for ${EXTRA} on this machine (Mesa's libegl-mesa0 is missing?)")
  return()
endif()
if(NOT result EQUAL 0)
  if(seed_args)
    message(FATAL_ERROR "the session of seed ${SEED} failed (${result}); its snapshots are in ${OUT}")
  endif()
  message(FATAL_ERROR "the session ${SCRIPT} failed (${result}); its snapshots are in ${OUT}")
endif()
