# The default session drawn with GL ES 2 (quorvex_host --gl in a headless EGL context, Mesa's software driver
# here): it must play as the software one does (no failure, the same checks of its summary), and each of its
# pictures must match the software session's picture of the same frame (GlSnapshotsTest.cpp). Its background
# and foreground drop the GL context and make a new one, so the pictures after the return (09-lobby-second-
# collect and on) show every texture and program rebuilt. Where no EGL context can be had, both skip.
# Included by the root CMakeLists.txt inside the tests section, after SessionSeeds.cmake.
add_test(NAME session_default_gl
  COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=${QX_SESSION_MAX_FRAMES}
    -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session -DEXTRA=--gl
    -DOUT=${CMAKE_BINARY_DIR}/sessions/default_gl -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
# Its frames are not held to the 4 ms of the software session: Mesa's drawing threads share the cores with the
# game thread, so its figures say more about the driver than about the game.
set_tests_properties(session_default_gl PROPERTIES LABELS "plain;session;gl" TIMEOUT 600
  PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 .* game-thread-syncs=0 game-thread-checkpoints=0 longest-frame-ms=[0-9.]+ frames-over-4ms=[0-9]+ peak-rss-mb=[0-9]+ longest-frame-cause="
  SKIP_REGULAR_EXPRESSION "SKIPPED: no EGL context" FAIL_REGULAR_EXPRESSION "FAILED:"
  FIXTURES_SETUP session_default_gl_pictures)
if(TARGET test_host)
  add_test(NAME session_default_gl_snapshots
    COMMAND $<TARGET_FILE:test_host> --gtest_filter=GlSnapshots.*)
  set_tests_properties(session_default_gl_snapshots PROPERTIES LABELS "plain;session;gl"
    FIXTURES_REQUIRED "session_default_pictures;session_default_gl_pictures"
    ENVIRONMENT "QX_GL_SNAPSHOTS=${CMAKE_BINARY_DIR}/sessions/default_gl;QX_SOFTWARE_SNAPSHOTS=${CMAKE_BINARY_DIR}/sessions/default")
endif()
