# The sweep's starting points (LISTED, "NAME" or "NAME:server", space-separated) are those the host lists:
# cmake -DHOST=... -DLISTED="..." -P ExploreStartsListed.cmake.
execute_process(COMMAND "${HOST}" --list-explore-starts OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quorvex_host --list-explore-starts failed (${result})")
endif()
string(REGEX REPLACE " offline\n" "\n" out "${out}")
string(REGEX REPLACE " server\n" ":server\n" out "${out}")
string(STRIP "${out}" out)
string(REPLACE "\n" " " out "${out}")
if(NOT out STREQUAL LISTED)
  message(FATAL_ERROR "the explorer's sweep (tests/host/ExploreSweep.cmake) lists\n  ${LISTED}\nand the host\n  ${out}")
endif()
