# One run of the explorer (quorvex_host --explore) as a new installation (its folder emptied first):
# cmake -DHOST=... -DFROM=... -DACTIONS=... -DSEED=... -DMAX_FRAMES=... -DPACKAGE=... -DOUT=...
# [-DSERVER=... -DWITH_SERVER=... -DSERVER_OPTIONS="..."] -P RunExplore.cmake. With SERVER it plays against the
# local test game server started with SERVER_OPTIONS (scripts/with_test_server.sh reads them from a header
# file). Fails when the host does; the run's replay is OUT/explore.session.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(host_args --quiet --seed "${SEED}" --max-frames "${MAX_FRAMES}" --package "${PACKAGE}" --data-dir "${OUT}/data"
  --snapshots "${OUT}" --explore "${ACTIONS}" --explore-from "${FROM}")
if(DEFINED SERVER AND NOT SERVER STREQUAL "")
  file(WRITE "${OUT}/server.session" "#! test-server ${SERVER_OPTIONS}\n")
  execute_process(
    COMMAND bash "${WITH_SERVER}" "${SERVER}" "${OUT}/test-server.log" "${OUT}/server.session" --
      "${HOST}" ${host_args} --test-server-options "${SERVER_OPTIONS}"
    RESULT_VARIABLE result)
else()
  execute_process(COMMAND "${HOST}" ${host_args} RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the explorer from ${FROM} (seed ${SEED}) failed (${result}); it plays again with\n"
    "  ${HOST} --seed ${SEED} --script ${OUT}/explore.session --data-dir <empty folder>")
endif()
