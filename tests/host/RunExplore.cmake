# One run of the explorer (quorvex_host --explore) as the player its seed draws (its folder emptied first):
# cmake -DHOST=... -DFROM=... -DACTIONS=... -DSEED=... -DMAX_FRAMES=... -DPACKAGE=... -DOUT=...
# [-DSERVER=... -DWITH_SERVER=...] -P RunExplore.cmake. With SERVER it plays against the local test game server
# started with the options the host gives the start and seed (--explore-server-options; scripts/with_test_server.sh reads
# them from a header file). Fails when the host does; the run's replay is OUT/explore.session and the screens it
# reached OUT/screens-seen.txt. A run that passes (EXPLORE line with stuck=0 failed=0, no FAILED: line, no crash
# in its output) keeps only those and OUT/server.session; one that does not keeps its whole folder (the game's
# writable folder data/ with the packages it downloaded, data-cache, data-external, the test server's log).
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(host_args --quiet --seed "${SEED}" --max-frames "${MAX_FRAMES}" --package "${PACKAGE}" --data-dir "${OUT}/data"
  --snapshots "${OUT}" --explore "${ACTIONS}" --explore-from "${FROM}" --screens-seen "${OUT}/screens-seen.txt")
if(DEFINED SERVER AND NOT SERVER STREQUAL "")
  execute_process(COMMAND "${HOST}" --seed "${SEED}" --explore-from "${FROM}" --explore-server-options OUTPUT_VARIABLE server_options
    RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "quorvex_host --explore-server-options failed (${result})")
  endif()
  file(WRITE "${OUT}/server.session" "#! test-server ${server_options}\n")
  execute_process(
    COMMAND bash "${WITH_SERVER}" "${SERVER}" "${OUT}/test-server.log" "${OUT}/server.session" --
      "${HOST}" ${host_args} --test-server-options "${server_options}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ECHO_OUTPUT_VARIABLE ERROR_VARIABLE err ECHO_ERROR_VARIABLE)
else()
  execute_process(COMMAND "${HOST}" ${host_args}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ECHO_OUTPUT_VARIABLE ERROR_VARIABLE err ECHO_ERROR_VARIABLE)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the explorer from ${FROM} (seed ${SEED}) failed (${result}); it plays again with\n"
    "  ${HOST} --seed ${SEED} --script ${OUT}/explore.session --data-dir <empty folder>")
endif()
if(out MATCHES "EXPLORE: [^\n]* stuck=0 failed=0 " AND NOT out MATCHES "FAILED:"
   AND NOT "${out}${err}" MATCHES "AddressSanitizer|LeakSanitizer|runtime error:|Segmentation|Aborted")
  file(GLOB entries "${OUT}/*")
  foreach(entry ${entries})
    get_filename_component(entry_name "${entry}" NAME)
    if(NOT entry_name MATCHES "^(explore|server)\\.session$|^screens-seen\\.txt$")
      file(REMOVE_RECURSE "${entry}")
    endif()
  endforeach()
endif()
