# The main job's default session under live draws: the host plays data/sessions/default.session as
# scripts/run.sh does (the host's default seed, test session_default), and once more for
# each seed below, each as a new installation and bounded in frames, and each must end with no failure and
# an idle screen (a session stuck on a popup names it). Included by the root CMakeLists.txt inside the tests
# section. The seeds were picked so that between them the sessions win bonuses and free spins, level up,
# celebrate big and mega wins and run out of coins under auto spin (every session does the last); a seed's
# session plays the same every run, so a failure reproduces with
#   build/release/quorvex_host --seed N --script data/sessions/default.session --data-dir <empty folder>
set(QX_SESSION_SEEDS 1 10 13 14 17 19 28 35 46 47 51 69 79 84 96 99)
# The longest of these sessions runs about 8,300 frames; the bound catches one that never ends.
set(QX_SESSION_MAX_FRAMES 40000)
foreach(seed ${QX_SESSION_SEEDS})
  add_test(NAME session_seed_${seed}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DSEED=${seed} -DMAX_FRAMES=${QX_SESSION_MAX_FRAMES}
      -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session
      -DOUT=${CMAKE_BINARY_DIR}/sessions/seed_${seed} -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
  set_tests_properties(session_seed_${seed} PROPERTIES LABELS "plain;session" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 .* game-thread-syncs=0 game-thread-checkpoints=0 "
    FAIL_REGULAR_EXPRESSION "FAILED:")
endforeach()
add_test(NAME session_default
  COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=${QX_SESSION_MAX_FRAMES}
    -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session
    -DOUT=${CMAKE_BINARY_DIR}/sessions/default -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
# Its summary ends with the game thread's file syncs and store checkpoints, which must be none (the
# background writers make them), and the longest frame that loads no scene (reported, never judged by time).
set_tests_properties(session_default PROPERTIES LABELS "plain;session" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 .* game-thread-syncs=0 game-thread-checkpoints=0 longest-frame-ms=[0-9.]+\n"
  FAIL_REGULAR_EXPRESSION "FAILED:")
# Three of the default session's screens against the committed pictures of tests/host/expected/ (lobby,
# retro after a win, the first-run popup); scripts/refresh_snapshots.sh rewrites them after a wanted change.
if(TARGET test_host)
  set_tests_properties(session_default PROPERTIES FIXTURES_SETUP session_default_pictures)
  add_test(NAME session_default_snapshots
    COMMAND $<TARGET_FILE:test_host> --gtest_filter=SessionSnapshots.*)
  set_tests_properties(session_default_snapshots PROPERTIES LABELS "plain;session"
    FIXTURES_REQUIRED session_default_pictures
    ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_SESSION_SNAPSHOTS=${CMAKE_BINARY_DIR}/sessions/default")
endif()
# The fourth session, a progressive jackpot machine's prize table and then, a bet picked, its toolbar
# (data/sessions/progressive.session), offline; its screens against tests/host/expected/progressive/. About
# 1,000 frames; the bound catches one that never ends.
add_test(NAME session_progressive
  COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=6000
    -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/progressive.session
    -DOUT=${CMAKE_BINARY_DIR}/sessions/progressive -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
set_tests_properties(session_progressive PROPERTIES LABELS "plain;session" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 " FAIL_REGULAR_EXPRESSION "FAILED:")
if(TARGET test_host)
  set_tests_properties(session_progressive PROPERTIES FIXTURES_SETUP session_progressive_pictures)
  add_test(NAME session_progressive_snapshots
    COMMAND $<TARGET_FILE:test_host> --gtest_filter=SessionSnapshots.TheProgressiveMachineLooksAsExpected)
  set_tests_properties(session_progressive_snapshots PROPERTIES LABELS "plain;session"
    FIXTURES_REQUIRED session_progressive_pictures
    ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_PROGRESSIVE_SESSION_SNAPSHOTS=${CMAKE_BINARY_DIR}/sessions/progressive")
endif()
# A session against the local test game server (scripts/with_test_server.sh starts it, as
# `scripts/run.sh --with-test-server --script ...` does), bounded in frames, and its screens against the committed
# pictures: the snapshot test runs the test_host case FILTER with the session's output folder in SNAPSHOTS_ENV.
function(qx_add_server_session name script max_frames timeout filter snapshots_env)
  add_test(NAME session_${name}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DSERVER=$<TARGET_FILE:quorvex_test_server>
      -DWITH_SERVER=${CMAKE_SOURCE_DIR}/scripts/with_test_server.sh -DMAX_FRAMES=${max_frames}
      -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/${script}.session
      -DOUT=${CMAKE_BINARY_DIR}/sessions/${script} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunServerSession.cmake)
  set_tests_properties(session_${name} PROPERTIES LABELS "plain;session" TIMEOUT ${timeout}
    PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 " FAIL_REGULAR_EXPRESSION "FAILED:")
  if(TARGET test_host)
    set_tests_properties(session_${name} PROPERTIES FIXTURES_SETUP session_${name}_pictures)
    add_test(NAME session_${name}_snapshots
      COMMAND $<TARGET_FILE:test_host> --gtest_filter=SessionSnapshots.${filter})
    set_tests_properties(session_${name}_snapshots PROPERTIES LABELS "plain;session"
      FIXTURES_REQUIRED session_${name}_pictures
      ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};${snapshots_env}=${CMAKE_BINARY_DIR}/sessions/${script}")
  endif()
endfunction()
# The second session, the lobby's popups and a machine's (data/sessions/lobby-popups.session), its screens
# against tests/host/expected/popups/. It spins casino until a flying sack comes and then, from a seed of its
# own, until a mystery box comes: about 94,000 frames in all; the bound catches one that never ends.
qx_add_server_session(lobby_popups lobby-popups 200000 900 TheLobbysPopupsLookAsExpected
  QX_POPUPS_SESSION_SNAPSHOTS)
# The third session, a re-spin machine's run and the retro machine (data/sessions/respin-retro.session), the
# test game server handing out the machines' packages; its screens against tests/host/expected/respin-retro/.
# About 8,800 frames; the bound catches one that never ends.
qx_add_server_session(respin_retro respin-retro 40000 300 TheReSpinAndRetroMachinesLookAsExpected
  QX_RESPIN_RETRO_SESSION_SNAPSHOTS)
