# The default session played from the app package inside a zip, as a device reads its APK, against the same
# session played from the package folder: both as new installations with the host's default seed. The zip's
# run has an empty folder for its package folder, so that a file found there and not in the zip fails it; it
# must succeed with the folder's summary (all but the log-line count and the longest frame, which follow
# the threads' timing) and write the same snapshots, picture for picture and scene tree for scene tree.
#   cmake -DHOST=... -DPACKAGE=... -DARCHIVE=... -DSCRIPT=... -DMAX_FRAMES=... -DWORK=... -P ZipPackageRun.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The run's summary without the fields that vary from run to run.
function(play name package out_var)
  set(out "${WORK}/${name}")
  execute_process(
    COMMAND "${HOST}" --quiet --max-frames "${MAX_FRAMES}" --package "${package}" ${ARGN}
      --data-dir "${out}/data" --snapshots "${out}/snapshots" --script "${SCRIPT}"
    RESULT_VARIABLE code OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the session from the ${name}: exit code ${code}\n${console}${errors}")
  endif()
  string(REGEX MATCH "SUMMARY: [^\n]*" summary "${console}")
  if(summary STREQUAL "")
    message(FATAL_ERROR "the session from the ${name} printed no summary\n${console}${errors}")
  endif()
  string(REGEX REPLACE " log-lines=[0-9]+" "" summary "${summary}")
  string(REGEX REPLACE " longest-frame-ms=.*$" "" summary "${summary}")
  set(${out_var} "${summary}" PARENT_SCOPE)
endfunction()

play(folder "${PACKAGE}" from_folder)
file(MAKE_DIRECTORY "${WORK}/no-package")
play(zip "${WORK}/no-package" from_zip --package-archive "${ARCHIVE}")
message(STATUS "folder: ${from_folder}")
message(STATUS "zip:    ${from_zip}")
if(NOT from_zip STREQUAL from_folder)
  message(FATAL_ERROR "the session from the zip differs from the one from the folder:\n"
    "  folder: ${from_folder}\n  zip:    ${from_zip}")
endif()
string(FIND "${from_zip}" " failed=0 " clean)
if(clean EQUAL -1)
  message(FATAL_ERROR "the session from the zip failed: ${from_zip}")
endif()

file(GLOB folder_shots RELATIVE "${WORK}/folder/snapshots" "${WORK}/folder/snapshots/*.png"
  "${WORK}/folder/snapshots/*.txt")
file(GLOB zip_shots RELATIVE "${WORK}/zip/snapshots" "${WORK}/zip/snapshots/*.png" "${WORK}/zip/snapshots/*.txt")
list(SORT folder_shots)
list(SORT zip_shots)
if(NOT folder_shots STREQUAL zip_shots OR folder_shots STREQUAL "")
  message(FATAL_ERROR "the snapshots differ in name:\n  folder: ${folder_shots}\n  zip:    ${zip_shots}")
endif()
# The tagged frames' file holds each run's own processor times: its name is compared, not its content.
list(FILTER folder_shots EXCLUDE REGEX "^tagged-frames\\.txt$")
foreach(shot ${folder_shots})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/folder/snapshots/${shot}"
    "${WORK}/zip/snapshots/${shot}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the snapshot ${shot} from the zip differs from the folder's (both in ${WORK})")
  endif()
endforeach()
list(LENGTH folder_shots count)
message(STATUS "the session from the zip: the folder's summary and its ${count} snapshot files")
