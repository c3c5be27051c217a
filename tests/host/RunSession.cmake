# One session of the host as a new installation (its folder emptied first): cmake -DHOST=... -DSEED=...
# -DMAX_FRAMES=... -DPACKAGE=... -DSCRIPT=... -DOUT=... -P RunSession.cmake. Fails when the host does.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(
  COMMAND "${HOST}" --quiet --seed "${SEED}" --max-frames "${MAX_FRAMES}" --package "${PACKAGE}"
    --data-dir "${OUT}/data" --snapshots "${OUT}" --script "${SCRIPT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the session of seed ${SEED} failed (${result}); its snapshots are in ${OUT}")
endif()
