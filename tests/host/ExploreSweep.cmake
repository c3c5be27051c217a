# The explorer's sweep (host/Explorer.h) in CI. In the plain tree: the runs of tests/host/explore-runs.txt, each a
# starting point, a mode (offline, or against the local test game server) and a seed, which draws the player and,
# against the server, the server's season; together they play every starting point of a screen or a machine kind
# and reach every screen class of the catalogue that docs/unreachable-screens.txt does not list
# (explore_screens_reached fails on one they did not reach). Under the sanitizers: a part of them offline. Each
# run must get back to an idle lobby at every checkpoint, keep the wallet sound and its books reconciled, and ask
# for no picture the package does not list. Included by the root CMakeLists.txt inside the tests section. Longer
# sweeps: scripts/explore.sh.
# Under the sanitizers: the screens and machine kinds whose code is most the game's own (the rest is the reel
# stage they share), offline, seed 1.
set(QX_EXPLORE_SANITIZED lobby coin-store MatchAnyMachine DiagonalReelSquareMachine VideoPokerLayer
  AdventureMapLayer ReSpinMachine VipLounge)
# Actions a run, as the sweeps that chose the runs played them.
set(QX_EXPLORE_ACTIONS_offline 800)
set(QX_EXPLORE_ACTIONS_server 800)

function(qx_add_explore name from mode actions seed)
  set(server_args)
  if(mode STREQUAL "server")
    set(server_args -DSERVER=$<TARGET_FILE:quorvex_test_server> -DWITH_SERVER=${CMAKE_SOURCE_DIR}/scripts/with_test_server.sh)
  endif()
  # About 75 frames an action; the bound cuts a run that never ends.
  math(EXPR max_frames "${actions} * 400 + 20000")
  add_test(NAME explore_${name}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DFROM=${from} -DACTIONS=${actions} -DSEED=${seed}
      -DMAX_FRAMES=${max_frames} -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DOUT=${CMAKE_BINARY_DIR}/explore/${name}
      ${server_args} -P ${CMAKE_CURRENT_LIST_DIR}/RunExplore.cmake)
  set_tests_properties(explore_${name} PROPERTIES LABELS "explore" TIMEOUT 300 FIXTURES_SETUP explore_runs
    PASS_REGULAR_EXPRESSION "EXPLORE: .* stuck=0 failed=0 " FAIL_REGULAR_EXPRESSION "FAILED:")
endfunction()

if(QX_SANITIZE)
  foreach(from ${QX_EXPLORE_SANITIZED})
    qx_add_explore(${from}_offline ${from} offline 500 1)
  endforeach()
elseif(NOT QX_TSAN)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/explore-runs.txt run_lines REGEX "^[^#]")
  set(run_starts)
  set(seen_files)
  foreach(line ${run_lines})
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(GET words 0 from)
    list(GET words 1 mode)
    list(GET words 2 seed)
    qx_add_explore(${from}_${mode}_${seed} ${from} ${mode} ${QX_EXPLORE_ACTIONS_${mode}} ${seed})
    list(APPEND run_starts ${from})
    list(APPEND seen_files ${CMAKE_BINARY_DIR}/explore/${from}_${mode}_${seed}/screens-seen.txt)
  endforeach()
  string(REPLACE ";" " " listed "${run_starts}")
  add_test(NAME explore_starts_listed
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> "-DRUNS=${listed}"
      -P ${CMAKE_CURRENT_LIST_DIR}/ExploreStartsListed.cmake)
  set_tests_properties(explore_starts_listed PROPERTIES LABELS "explore")
  # The catalogue the sweep reports its reached screens against: classes of every kind, and no unreachable
  # class that is not in it.
  add_test(NAME screen_catalogue COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/screen_catalogue.py --check)
  set_tests_properties(screen_catalogue PROPERTIES LABELS "explore")
  # After every run: the screens they reached, by kind, and none of the catalogue missed that is not listed
  # unreachable.
  add_test(NAME explore_screens_reached
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/screen_catalogue.py --require ${seen_files})
  set_tests_properties(explore_screens_reached PROPERTIES LABELS "explore" FIXTURES_REQUIRED explore_runs)
endif()
