# An explorer run from a script's `explore N` after its headers: the run's replay (explore.session) carries the
# store, the banners, the server's options and the data file laid before the launch the run was played with, so it
# plays the same run again; the data file is in the run's data folder as the header gives it.
# cmake -DHOST=... -DPACKAGE=... -DWORK=... -P ReplayHeadersRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PACKAGE}/sessions/explore.store" DESTINATION "${WORK}")
file(WRITE "${WORK}/headers.session" "#! banners
#! test-server --offers --christmas-2018
#! store explore.store
#! data-file easterThemesWon.json {\"easterThemesWon\":[\"casino\",\"egytian\"]}
wait-scene StageSelectLayer 10
explore 5
")
execute_process(COMMAND "${HOST}" --quiet --seed 3 --max-frames 20000 --package "${PACKAGE}"
  --data-dir "${WORK}/data" --snapshots "${WORK}" --script "${WORK}/headers.session"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT EXISTS "${WORK}/explore.session")
  message(FATAL_ERROR "the run wrote no replay (${code}):\n${out}\n${err}")
endif()
file(READ "${WORK}/explore.session" replay)
set(eggs "{\"easterThemesWon\":[\"casino\",\"egytian\"]}")
foreach(header "#! banners" "#! test-server --offers --christmas-2018" "#! store ${WORK}/explore.store"
    "#! data-file easterThemesWon.json ${eggs}")
  string(FIND "${replay}" "${header}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the replay lacks '${header}':\n${replay}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/data/easterThemesWon.json")
  message(FATAL_ERROR "the data file was not laid in ${WORK}/data")
endif()
file(READ "${WORK}/data/easterThemesWon.json" laid)
if(NOT laid STREQUAL eggs)
  message(FATAL_ERROR "the data file holds '${laid}', not '${eggs}'")
endif()
