# Every starting point the host lists that is not a theme's machine (quorvex_host --list-explore-starts: the
# screens, the stores, one machine of every screen class) is played by some run of the CI sweep (RUNS, its start
# names space-separated), so a new machine kind cannot stay out of it:
# cmake -DHOST=... -DRUNS="..." -P ExploreStartsListed.cmake.
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND "${HOST}" --list-explore-starts OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quorvex_host --list-explore-starts failed (${result})")
endif()
string(REPLACE " " ";" played "${RUNS}")
string(REPLACE "\n" ";" lines "${out}")
set(missing)
foreach(line ${lines})
  string(REPLACE " " ";" words "${line}")
  list(LENGTH words n)
  list(GET words 0 name)
  if(n LESS 3 AND NOT name IN_LIST played)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "no run of tests/host/explore-runs.txt starts from: ${missing}")
endif()
