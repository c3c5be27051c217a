# The math report shared among workers: the same seed and number of workers give the same figures run after run,
# and one worker gives the figures of the seed's own stream, those scripts/run.sh and docs/math-report.md show
# (pinned here for 20,000 spins, or 5,000 rounds, of seed 20261226).
function(report tag spins threads out)
  execute_process(COMMAND "${HOST}" --package "${PACKAGE}" --math-report ${tag} --spins ${spins} --seed 20261226
                          --threads ${threads} --math-report-line
    RESULT_VARIABLE code OUTPUT_VARIABLE line ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${tag} on ${threads} workers: exit code ${code}\n${line}\n${err}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(expected_casino "return  0.4687 +- 0.0153  hit rate 0.3693  volatility  1.10  largest win       610")
set(expected_red_yellow_blue "return  0.8023 +- 0.0495  hit rate 0.4193  volatility  3.57  largest win       601")
set(expected_dragon_match "return  0.7392 +- 0.0496  hit rate 0.3844  volatility  1.79  largest win    263200")
foreach(run "casino;20000" "red_yellow_blue;20000" "dragon_match;5000")
  list(GET run 0 tag)
  list(GET run 1 spins)
  report(${tag} ${spins} 1 alone)
  string(FIND "${alone}" "${expected_${tag}}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${tag} on one worker is not the seed's own figures:\n${alone}\nwanted: ${expected_${tag}}")
  endif()
  report(${tag} ${spins} 3 first)
  report(${tag} ${spins} 3 again)
  if(NOT first STREQUAL again)
    message(FATAL_ERROR "${tag} on 3 workers gave two answers:\n${first}${again}")
  endif()
  string(FIND "${first}" " ${spins} " at)
  if(at EQUAL -1 OR first STREQUAL alone)
    message(FATAL_ERROR "${tag} on 3 workers did not count the spins of all three streams:\n${first}${alone}")
  endif()
endforeach()
