# The snapshot sessions drawn with GL ES 2 (quorvex_host --gl in a headless EGL context, Mesa's software driver
# here): each session of qx_add_session and the default session once more, its GL twin. The twin must play as
# the software session does (no failure, the same checks of its summary), and each of its pictures must match
# the software session's picture of the same frame (GlSnapshotsTest.cpp). Where no EGL context can be had, both
# skip. Included by the root CMakeLists.txt inside the tests section, after SessionSeeds.cmake, in the plain
# trees only.
#
# llvmpipe draws a 1920x1080 frame in about 20 ms, and the sessions run 900 to 94,000 frames: drawn every frame
# they would add about an hour and a half of processor time to the tests. So only the short sessions draw every
# frame (--gl); the others draw through GL only their snapshots' frames and the render textures and captures the
# game makes (--gl-snapshots-only), which plays the same session and takes the same pictures
# (session_default_gl_snapshots_only_same checks that on the default session).
#
# qx_add_gl_session(NAME SCRIPT MAX_FRAMES TIMEOUT DRAW [PASS]): the ctest session_NAME_gl plays
# data/sessions/SCRIPT.session with --gl (DRAW "every") or --gl-snapshots-only (DRAW "snapshots") into
# sessions/SCRIPT_gl, its summary held to PASS (by default the common "failed=0"), and
# session_NAME_gl_snapshots compares its pictures with the software session's in sessions/SCRIPT (the fixture
# session_NAME_pictures).
# Each twin's ceiling on the host's peak resident memory, in MB (the summary's peak-rss-mb): a twin past it
# fails. A twin not listed has the common GL ceiling. Most of a twin's memory is the process heap of Mesa's
# driver (its compiled programs, drawing queues and its own copy of every texture), beside the software
# session's. The ceilings sit about a tenth above what the twins reach on llvmpipe's four threads (below),
# alone or beside the other tests: the common ones 162 to 266 MB (bonus the highest, features 255),
# collections 379 to 381, adventure 423 to 443 (the software sessions' largest pictures, uploaded once more),
# the default drawn every frame 432 to 435 (it reached 1.1 to 1.6 GB while the frames were not flushed to the
# driver one by one: Mesa gathered frame after frame, with every texture deleted in them, until its queue was
# full).
set(QX_GL_SESSION_PEAK_RSS_MB 310)
set(QX_GL_SESSION_PEAK_RSS_MB_collections 430)
set(QX_GL_SESSION_PEAK_RSS_MB_adventure 490)
set(QX_GL_SESSION_PEAK_RSS_MB_default 520)
# llvmpipe draws on as many threads as the machine has cores (up to 16), each with its own drawing memory: the
# adventure twin alone reached 415 MB on one thread and 481 on eight, so its memory followed the machine it
# ran on. The twins draw on a fixed four.
set(QX_GL_SESSION_ENVIRONMENT LP_NUM_THREADS=4)
function(qx_gl_session_ceiling name out)
  qx_peak_rss_ceiling(QX_GL_SESSION_PEAK_RSS_MB ${name} ceiling)
  set(${out} ${ceiling} PARENT_SCOPE)
endfunction()

function(qx_add_gl_session name script max_frames timeout draw)
  if(draw STREQUAL "every")
    set(option --gl)
  elseif(draw STREQUAL "snapshots")
    set(option --gl-snapshots-only)
  else()
    message(FATAL_ERROR "qx_add_gl_session(${name}): DRAW is every or snapshots, not '${draw}'")
  endif()
  set(out ${CMAKE_BINARY_DIR}/sessions/${script}_gl)
  set(test session_${name}_gl)
  set(pass "SUMMARY: .* failed=0 ")
  if(ARGC GREATER 5)
    set(pass "${ARGV5}")
  endif()
  qx_session_runner(${script} runner)
  qx_gl_session_ceiling(${name} ceiling)
  add_test(NAME ${test}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=${max_frames} ${ceiling}
      -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/${script}.session
      -DEXTRA=${option} -DOUT=${out} ${runner})
  # Its frames are not held to the 4 ms of the software session, nor its memory to the software ceiling: Mesa's
  # drawing threads share the cores with the game thread, and most of its memory is the driver's.
  set_tests_properties(${test} PROPERTIES LABELS "plain;session;gl" TIMEOUT ${timeout}
    PASS_REGULAR_EXPRESSION "${pass}" SKIP_REGULAR_EXPRESSION "SKIPPED: no EGL context"
    FAIL_REGULAR_EXPRESSION "FAILED:" FIXTURES_SETUP ${test}_pictures ENVIRONMENT "${QX_GL_SESSION_ENVIRONMENT}")
  if(TARGET test_host)
    add_test(NAME ${test}_snapshots COMMAND $<TARGET_FILE:test_host> --gtest_filter=GlSnapshots.*)
    set_tests_properties(${test}_snapshots PROPERTIES LABELS "plain;session;gl"
      FIXTURES_REQUIRED "session_${name}_pictures;${test}_pictures"
      ENVIRONMENT "QX_GL_SNAPSHOTS=${out};QX_SOFTWARE_SNAPSHOTS=${CMAKE_BINARY_DIR}/sessions/${script}")
  endif()
endfunction()

# The default session draws every frame: its background and foreground drop the GL context and make a new one,
# so the pictures after the return (09-lobby-second-collect and on) show every texture and program rebuilt. Its
# summary is held to the software session's checks but for the frame times.
qx_add_gl_session(default default ${QX_SESSION_MAX_FRAMES} 600 every
  "SUMMARY: .* failed=0 .* game-thread-syncs=0 game-thread-checkpoints=0 longest-frame-ms=[0-9.]+ frames-over-4ms=[0-9]+ frames-over-16ms=[0-9]+ peak-rss-mb=[0-9]+ longest-frame-cause=")

# The sessions of qx_add_session of no more than about 3,000 frames draw every frame (about a minute of
# llvmpipe each); the longer ones only their snapshots' frames.
set(QX_GL_EVERY_FRAME_SESSIONS progressive events teleporting_sack kill_switch)
get_property(snapshot_sessions GLOBAL PROPERTY QX_SNAPSHOT_SESSIONS)
foreach(name ${snapshot_sessions})
  get_property(session GLOBAL PROPERTY QX_SNAPSHOT_SESSION_${name})
  list(GET session 0 script)
  list(GET session 1 max_frames)
  list(GET session 2 timeout)
  if(name IN_LIST QX_GL_EVERY_FRAME_SESSIONS)
    qx_add_gl_session(${name} ${script} ${max_frames} ${timeout} every)
  else()
    qx_add_gl_session(${name} ${script} ${max_frames} ${timeout} snapshots)
  endif()
endforeach()

# The option changes nothing but what is drawn: the default session once more with --gl-snapshots-only must end
# with the summary of the one drawn every frame (all but the log-line count and the frame times, which follow
# the threads' timing) and write the same snapshots, picture for picture and scene tree for scene tree.
qx_gl_session_ceiling(default_snapshots_only ceiling)
add_test(NAME session_default_gl_snapshots_only
  COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=${QX_SESSION_MAX_FRAMES} ${ceiling}
    -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session
    -DEXTRA=--gl-snapshots-only -DOUT=${CMAKE_BINARY_DIR}/sessions/default_gl_snapshots_only
    -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
set_tests_properties(session_default_gl_snapshots_only PROPERTIES LABELS "plain;session;gl" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 " SKIP_REGULAR_EXPRESSION "SKIPPED: no EGL context"
  FAIL_REGULAR_EXPRESSION "FAILED:" FIXTURES_SETUP session_default_gl_snapshots_only_pictures
  ENVIRONMENT "${QX_GL_SESSION_ENVIRONMENT}")
add_test(NAME session_default_gl_snapshots_only_same
  COMMAND ${CMAKE_COMMAND} -DEVERY=${CMAKE_BINARY_DIR}/sessions/default_gl
    -DSNAPSHOTS_ONLY=${CMAKE_BINARY_DIR}/sessions/default_gl_snapshots_only
    -P ${CMAKE_CURRENT_LIST_DIR}/GlSnapshotsOnlySame.cmake)
set_tests_properties(session_default_gl_snapshots_only_same PROPERTIES LABELS "plain;session;gl"
  FIXTURES_REQUIRED "session_default_gl_pictures;session_default_gl_snapshots_only_pictures"
  SKIP_REGULAR_EXPRESSION "SKIPPED: no GL session" FAIL_REGULAR_EXPRESSION "FAILED:")
