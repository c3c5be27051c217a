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
# Each session's ceiling on the host's peak resident memory, in MB (the summary's peak-rss-mb, which the host
# reads from getrusage at the end): a session that passes its ceiling fails. A script not listed has the
# common ceiling. The goal is every session under 150 MB and the default under 60; the ceilings sit about a
# tenth above what the sessions reach today (the highest of the common ones, reel-variants, 107; the default 55,
# its seeds 55 to 66, the most in a bonus game's frame; adventure 137, its map's three chapters of 3360x2240
# pixels held while the Easter map is built; collections 135), the adventure's, the collections' and the
# default's at the goal. Not set in the sanitizer trees,
# whose shadow memory is no measure of the game's.
set(QX_SESSION_PEAK_RSS_MB 120)
set(QX_SESSION_PEAK_RSS_MB_default 60)
set(QX_SESSION_PEAK_RSS_MB_adventure 150)
set(QX_SESSION_PEAK_RSS_MB_collections 150)
# The ceiling argument of a session's run: the common ceiling named `common`, or ${common}_NAME where set.
function(qx_peak_rss_ceiling common name out)
  set(ceiling)
  if(NOT QX_SANITIZE AND NOT QX_TSAN)
    set(ceiling -DPEAK_RSS_MB=${${common}})
    if(DEFINED ${common}_${name})
      set(ceiling -DPEAK_RSS_MB=${${common}_${name}})
    endif()
  endif()
  set(${out} ${ceiling} PARENT_SCOPE)
endfunction()
function(qx_session_ceiling script out)
  qx_peak_rss_ceiling(QX_SESSION_PEAK_RSS_MB ${script} ceiling)
  set(${out} ${ceiling} PARENT_SCOPE)
endfunction()
qx_session_ceiling(default default_ceiling)
# The default session's seeds play other spins (bigger wins, their popups): the common ceiling.
qx_session_ceiling(default_seeds seed_ceiling)
foreach(seed ${QX_SESSION_SEEDS})
  add_test(NAME session_seed_${seed}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DSEED=${seed} -DMAX_FRAMES=${QX_SESSION_MAX_FRAMES}
      ${seed_ceiling} -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session
      -DOUT=${CMAKE_BINARY_DIR}/sessions/seed_${seed} -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
  set_tests_properties(session_seed_${seed} PROPERTIES LABELS "plain;session" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 .* game-thread-syncs=0 game-thread-checkpoints=0 "
    FAIL_REGULAR_EXPRESSION "FAILED:")
endforeach()
add_test(NAME session_default
  COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=${QX_SESSION_MAX_FRAMES}
    ${default_ceiling} -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${CMAKE_SOURCE_DIR}/data/sessions/default.session
    -DOUT=${CMAKE_BINARY_DIR}/sessions/default -P ${CMAKE_CURRENT_LIST_DIR}/RunSession.cmake)
# Its summary ends with the game thread's file syncs and store checkpoints, which must be none (the
# background writers make them), the longest frame that loads no scene with what ran in it, and the count of
# frames that load no scene and take over 4 ms of the game thread's processor time, printed only: a time
# depends on the machine and its load (a spin's end on a loaded machine passed 4 ms), so the test checks what
# does not: no file sync, no store checkpoint, and no picture decoded in its spin-start, spin-end and level-up
# frames (docs/benchmarks.md measures the times). Nor may those frames decode a picture on the game thread: the
# machine's symbols, the win screens, the level-up popup and tooltip and the unlocked machine's card are decoded
# ahead (their processor time is printed beside, without a limit: see docs/benchmarks.md).
set_tests_properties(session_default PROPERTIES LABELS "plain;session" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 .* game-thread-syncs=0 game-thread-checkpoints=0 longest-frame-ms=[0-9.]+ frames-over-4ms=[0-9]+ frames-over-16ms=[0-9]+ peak-rss-mb=[0-9]+ longest-frame-cause=.* spin-start-frames=[1-9][0-9]* .* spin-start-pictures-decoded=0 spin-end-frames=[1-9][0-9]* .* spin-end-pictures-decoded=0 level-up-frames=[1-9][0-9]* .* level-up-pictures-decoded=0 "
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
# Every session's failures count a file sync or store checkpoint made on the game thread and a call of a Java
# method the host has no stand-in for, so "failed=0" checks both for every script.
# A scripted session, bounded in frames, and its screens against the committed pictures: the snapshot test runs
# the test_host case FILTER with the session's output folder in SNAPSHOTS_ENV. A script with a "#! test-server"
# line plays against the local test game server (scripts/with_test_server.sh starts it, as
# `scripts/run.sh --with-test-server --script ...` does), any other offline.
# The runner of a session's ctest: RunServerSession.cmake for a script with a "#! test-server" line, else
# RunSession.cmake (the cmake arguments that follow the session's own).
function(qx_session_runner script out)
  file(STRINGS ${CMAKE_SOURCE_DIR}/data/sessions/${script}.session server_lines REGEX "^#! test-server( |$)")
  if(server_lines)
    set(runner -DSERVER=$<TARGET_FILE:quorvex_test_server> -DWITH_SERVER=${CMAKE_SOURCE_DIR}/scripts/with_test_server.sh
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunServerSession.cmake)
  else()
    set(runner -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunSession.cmake)
  endif()
  set(${out} ${runner} PARENT_SCOPE)
endfunction()
function(qx_add_session name script max_frames timeout filter snapshots_env)
  set(script_file ${CMAKE_SOURCE_DIR}/data/sessions/${script}.session)
  qx_session_runner(${script} runner)
  qx_session_ceiling(${script} ceiling)
  add_test(NAME session_${name}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DMAX_FRAMES=${max_frames} ${ceiling}
      -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${script_file} -DOUT=${CMAKE_BINARY_DIR}/sessions/${script}
      ${runner})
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
  # Its GL twin (GlSessions.cmake) plays it once more with --gl against these pictures.
  set_property(GLOBAL APPEND PROPERTY QX_SNAPSHOT_SESSIONS ${name})
  set_property(GLOBAL PROPERTY QX_SNAPSHOT_SESSION_${name} ${script} ${max_frames} ${timeout})
endfunction()
# A scripted session once more for each seed given, each as a new installation and bounded in frames, its
# screens not compared (they follow the seed): the steps must not hang on the draws.
function(qx_add_seeded_session name script max_frames timeout)
  set(script_file ${CMAKE_SOURCE_DIR}/data/sessions/${script}.session)
  qx_session_ceiling(${script} ceiling)
  foreach(seed ${ARGN})
    add_test(NAME session_${name}_seed_${seed}
      COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DSEED=${seed} -DMAX_FRAMES=${max_frames} ${ceiling}
        -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DSCRIPT=${script_file}
        -DOUT=${CMAKE_BINARY_DIR}/sessions/${script}_seed_${seed}
        -DSERVER=$<TARGET_FILE:quorvex_test_server> -DWITH_SERVER=${CMAKE_SOURCE_DIR}/scripts/with_test_server.sh
        -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunServerSession.cmake)
    set_tests_properties(session_${name}_seed_${seed} PROPERTIES LABELS "plain;session" TIMEOUT ${timeout}
      PASS_REGULAR_EXPRESSION "SUMMARY: .* failed=0 " FAIL_REGULAR_EXPRESSION "FAILED:")
  endforeach()
endfunction()
# The second session, the lobby's popups and a machine's (data/sessions/lobby-popups.session), its screens
# against tests/host/expected/popups/. It spins casino until a flying sack comes and then, from a seed of its
# own, until a mystery box comes: about 94,000 frames in all; the bound catches one that never ends.
qx_add_session(lobby_popups lobby-popups 200000 900 TheLobbysPopupsLookAsExpected
  QX_POPUPS_SESSION_SNAPSHOTS)
# The third session, a re-spin machine's run and the retro machine (data/sessions/respin-retro.session), the
# test game server handing out the machines' packages; its screens against tests/host/expected/respin-retro/.
# About 8,800 frames; the bound catches one that never ends.
qx_add_session(respin_retro respin-retro 40000 300 TheReSpinAndRetroMachinesLookAsExpected
  QX_RESPIN_RETRO_SESSION_SNAPSHOTS)
# The fourth session, one machine of each reel variant (data/sessions/reel-variants.session), the test game
# server handing out their packages; its screens against tests/host/expected/reel-variants/. About 25,000
# frames; the bound catches one that never ends.
qx_add_session(reel_variants reel-variants 60000 300 TheReelVariantsLookAsExpected
  QX_REEL_VARIANTS_SESSION_SNAPSHOTS)
# The fifth session, the lottery call (data/sessions/lottery.session), the test game server handing out the
# call's feature package and a call on every spin; its check against tests/host/expected/lottery/. About 4,900
# frames; the bound catches one that never ends.
qx_add_session(lottery lottery 30000 300 TheLotteryCallLooksAsExpected QX_LOTTERY_SESSION_SNAPSHOTS)
# The sixth session, the rainbow jackpot machine offline (data/sessions/rainbow-jackpot.session): its info
# screen and its toolbar against tests/host/expected/rainbow-jackpot/. About 2,700 frames; the bound catches one
# that never ends.
qx_add_session(rainbow_jackpot rainbow-jackpot 20000 300 TheRainbowJackpotLooksAsExpected QX_RAINBOW_SESSION_SNAPSHOTS)
# The seventh session, a progressive jackpot machine's prize table and then, a bet picked, its toolbar
# (data/sessions/progressive.session), offline; its screens against tests/host/expected/progressive/. About
# 1,000 frames; the bound catches one that never ends.
qx_add_session(progressive progressive 6000 300 TheProgressiveMachineLooksAsExpected QX_PROGRESSIVE_SESSION_SNAPSHOTS)
# The exploding-reels session against the test server (data/sessions/welding.session): "reel_sweet" mid-burst
# and after its waves, against tests/host/expected/welding/. About 3,700 frames; the bound catches one that
# never ends.
qx_add_session(welding welding 20000 300 TheExplodingReelsMachineLooksAsExpected QX_WELDING_SESSION_SNAPSHOTS)
# The eighth session, a tumbling-reels machine offline (data/sessions/cascade.session): "atlantis" as its
# cascades left it, against tests/host/expected/cascade/. About 3,800 frames; the bound catches one that never
# ends.
qx_add_session(cascade cascade 20000 300 TheCascadingMachineLooksAsExpected QX_CASCADE_SESSION_SNAPSHOTS)
# The dice-and-pawn board machine against the test game server, which hands out its package
# (data/sessions/board.session): "golden_bat" with the roll button after spins until a die lands, and after the
# roll and the pawn's move, against tests/host/expected/board/. The bound catches one that never ends.
qx_add_session(board board 30000 300 TheBoardMachineLooksAsExpected QX_BOARD_SESSION_SNAPSHOTS)
# The Easter board machine against the test game server, which hands out its package
# (data/sessions/easter.session): "easter" with the bunny on its ring, and after spins until a die lands and the
# roll, against tests/host/expected/easter/. The bound catches one that never ends.
qx_add_session(easter easter 30000 300 TheEasterBoardLooksAsExpected QX_EASTER_SESSION_SNAPSHOTS)
# A session of the cascading machine that hosts side experiences (data/sessions/cavemen.session), the test game
# server handing out its package: "cavemen" with the lit steps of its cascade count bar, against
# tests/host/expected/cavemen/. The bound catches one that never ends.
qx_add_session(cavemen cavemen 30000 300 TheCascadeCountBarLooksAsExpected QX_CAVEMEN_SESSION_SNAPSHOTS)
# The tesla-coil session (data/sessions/tesla.session), the test game server handing out the machine's
# package: its tank of charge bars after a few spins, against tests/host/expected/tesla/. The bound catches one
# that never ends.
qx_add_session(tesla tesla 30000 300 TheTeslaTankLooksAsExpected QX_TESLA_SESSION_SNAPSHOTS)
# The phoenix machine against the test game server, which hands out its package (data/sessions/phoenix.session):
# "phoenix_synergy" with its side bar and tooltip as the machine opens, against tests/host/expected/phoenix/.
# The bound catches one that never ends.
qx_add_session(phoenix phoenix 30000 300 ThePhoenixSideBarLooksAsExpected QX_PHOENIX_SESSION_SNAPSHOTS)
# The collection bars of the line side-experience host, offline (data/sessions/lookbar.session): "latino" with
# three stored looks after two spins, and "mad_scatter" with its how-to-play popup open, against
# tests/host/expected/lookbar/. About 2,900 frames; the bound catches one that never ends.
qx_add_session(lookbar lookbar 20000 300 TheCollectionBarsLookAsExpected QX_LOOKBAR_SESSION_SNAPSHOTS)
# The trail machine against the test game server, which hands out its package (data/sessions/trail.session):
# "medusa" with its trail banner after three steps, against tests/host/expected/trail/. The bound catches one
qx_add_session(trail trail 30000 300 TheTrailBannerLooksAsExpected QX_TRAIL_SESSION_SNAPSHOTS)
# The payline machine that hosts the prize wheel (data/sessions/wheel.session), the test game server handing out
# its package: "spin_of_fortune" after a spin, the wheel at rest on the segment it paid, against
# tests/host/expected/wheel/. The bound catches one that never ends.
qx_add_session(wheel wheel 30000 300 TheRotatingWheelLooksAsExpected QX_WHEEL_SESSION_SNAPSHOTS)
# The line machine with timed challenges, offline (data/sessions/challenge.session): "mermaids_tale" with its
# challenge bar after four spins, against tests/host/expected/challenge/. About 2,600 frames; the bound catches
# one that never ends.
qx_add_session(challenge challenge 20000 300 TheChallengeBarLooksAsExpected QX_CHALLENGE_SESSION_SNAPSHOTS)
# The word and recipe machines of the line host against the test game server, which hands out their packages
# (data/sessions/words.session): "scrabble" with the letters of a spin on its middle row and "sushi_machine" with
# its recipe, against tests/host/expected/words/. The bound catches one that never ends.
qx_add_session(words words 30000 300 TheWordsAndRecipeMachinesLookAsExpected QX_WORDS_SESSION_SNAPSHOTS)
# The host stages' side experiences (data/sessions/side-experiences.session), the test game server handing out
# the machines' packages, played by a returning player whose store is kept beside the session
# (data/sessions/side-experiences.store, the script's "#! store" line): each of its eight machines spun until
# its experience fires, against tests/host/expected/side-experiences/. About 13,600 frames; the bound catches one
# that never ends.
qx_add_session(side_experiences side-experiences 40000 300 TheSideExperiencesLookAsExpected
  QX_SIDE_EXPERIENCES_SESSION_SNAPSHOTS)
# The side-experience games (data/sessions/side-games.session), the test game server handing out the machines'
# packages, played by a returning player whose store is kept beside the session (data/sessions/side-games.store:
# two balls in the ball bar): the side bets of "winner", the battle of "valor_and_glory", the light-stop game of
# "arcade" and the brick game of "dxball", each machine spun until its game opens, against
# tests/host/expected/side-games/. About 26,000 frames; the bound catches one that never ends.
qx_add_session(side_games side-games 60000 600 TheSideGamesLookAsExpected QX_SIDE_GAMES_SESSION_SNAPSHOTS)
# The bonus games (data/sessions/bonus.session), the test game server handing out the bonus games' feature
# packages, played by a returning player whose store is kept beside the session (data/sessions/bonus.store: four
# hourly collects since the last super spin): retro spun until its chest screen and the game its classic chest
# draws, then the wheel, bubbles, high-low and money count handed on by `bonus KIND`, a gamble on a win and the
# lobby's super spin, then the gem miner, TNT, sack hunt, crane blocks, cut the rope and money grabbers handed on
# the same way, diving, the flying Santa on "christmas", then the arcade games (each themed machine's own game by
# `bonus 15` on it, the coin flow on a VIP machine, catch the dwarf and the bubbles cannon on "retro"), against
# tests/host/expected/bonus/. About 59,700 frames; the bound catches one that never ends.
qx_add_session(bonus bonus 80000 600 TheBonusGamesLookAsExpected QX_BONUS_SESSION_SNAPSHOTS)
# The stores (data/sessions/store.session) against the test game server on a day with offers, played by a
# returning player whose store is kept beside the session (data/sessions/store.store): the lobby's boosted
# hourly wheel, the coin store and a receipt delivered twice, the gem store's gift, a bought and a cancelled
# purchase, a machine's black-diamond store and its out-of-coins offer, against tests/host/expected/store/.
# About 3,000 frames; the bound catches one that never ends.
qx_add_session(store store 20000 300 TheStoresLookAsExpected QX_STORE_SESSION_SNAPSHOTS)
# The server's offers (data/sessions/offers.session) for the returning player of the store session: the single
# pack the hourly collect brings, bought and flown to the balance, the VIP tab on retro, shut, slid open once the
# granted free spins have played, and its pack bought, the inbox's count, the open inbox, a gift claimed from it
# and the inbox closed, and the free-spins picker, against tests/host/expected/offers/. About 4,300 frames; the
# bound catches one that never ends.
qx_add_session(offers offers 20000 300 TheOffersLookAsExpected QX_OFFERS_SESSION_SNAPSHOTS)
# The machines' own features (data/sessions/features.session) for a returning player (data/sessions/features.store)
# on the test game server's --machine-features: the money train behind retro's reels, its brake and prize; the
# magical chest of double_dragon opened and collected; the featured jackpot screen of dragon_match; the bomb
# experience's first turn on casino_match, against tests/host/expected/features/; and the same session under four
# seeds of its own (the money train's spins follow them). About 7,400 frames; the bound catches one that never ends.
qx_add_session(features features 30000 300 TheMachinesFeaturesLookAsExpected QX_FEATURES_SESSION_SNAPSHOTS)
qx_add_seeded_session(features features 30000 300 1 13 14 35)
# The teleporting sack (data/sessions/teleporting-sack.session) on new_orleans, the test game server's --flying-sack
# bringing it: over its star field, after a jump, caught, against tests/host/expected/teleporting-sack/; and under
# four seeds of its own. About 1,000 frames; the bound catches one that never ends.
qx_add_session(teleporting_sack teleporting-sack 10000 300 TheTeleportingSackLooksAsExpected
  QX_TELEPORTING_SACK_SESSION_SNAPSHOTS)
qx_add_seeded_session(teleporting_sack teleporting-sack 10000 300 1 13 14 35)
# A spin after a long wait for the machine (data/sessions/genie-after-free-spins.session): retro's ten free spins
# play out before the 74th spin, which the genie then holds for its show; the spin must still end. About 18,700
# frames; the bound catches one that never ends.
qx_add_seeded_session(genie_after_free_spins genie-after-free-spins 30000 300 1)
# The VIP lounge (data/sessions/vip.session) for a player past level 250 (data/sessions/vip.store) on the test
# game server's VIP day for the host's device: the lounge's and super cards' packages from the server, the
# lounge's welcome page, the e-mail registration and the bonus's show, the lounge, its hourly collect,
# peking_opera from its tile with its first VIP item flying and the hall, a super-card pack, the suits' first set
# in the special spin button and the prize show it opens, back in the lounge the VIP collection's introduction and
# its settings panel, then the lobby's collection lobby and the super-card book with an album open, and the puzzle
# on ladybug (its welcome popup, a first piece flying into the board, the prompt on leaving), against
# tests/host/expected/vip/. About 9,000 frames; the bound catches one that never ends.
qx_add_session(vip vip 20000 300 TheVipLoungeLooksAsExpected QX_VIP_SESSION_SNAPSHOTS)
# The collections (data/sessions/collections.session) for a player at level 240 (data/sessions/collections.store)
# whose VIP lounge the test game server unlocks: the VIP collection hall with its drawer of locked items, the
# trophies room's first-visit help over the hand, the Valentine gallery, the dragon eggs' message, and the world
# map's first challenge on retro (its opening card, its bar, ten spins to its completion popup, back to the map's wheel),
# against tests/host/expected/collections/. About 3,100 frames; the bound catches one that never ends.
qx_add_session(collections collections 20000 300 TheCollectionsLookAsExpected QX_COLLECTIONS_SESSION_SNAPSHOTS)
# The adventure map (data/sessions/adventure.session) for a returning player who has not met it yet
# (data/sessions/adventure.store): the map's tutorial from the lobby's banner into the first challenge's machine,
# ten spins to its completion popup, back on the map the unlock of stage 2, the wheel turned, the gate popup of
# chapter 1, stage 2's window, the Easter map's first visit and home from the map, against
# tests/host/expected/adventure/. About 5,200 frames; the bound catches one that never ends.
qx_add_session(adventure adventure 20000 300 TheAdventureMapLooksAsExpected QX_ADVENTURE_SESSION_SNAPSHOTS)
# The grid machines (data/sessions/grid.session) for a returning player (data/sessions/grid.store), both machines
# downloaded from the test game server: the match-any machine's spins, its first win and a bet change, the
# diagonal machine's spins and its first pattern win, against tests/host/expected/grid/. About 2,500 frames; the
# bound catches one that never ends.
qx_add_session(grid grid 20000 300 TheGridMachinesLookAsExpected QX_GRID_SESSION_SNAPSHOTS)
# A free-spin run of the match-any machine that lasts well over a minute, its scatters winning more free spins
# on the way (data/sessions/match-free-spins.session): the spin that follows waits for the whole run, and the
# machine is idle at the end. About 6,500 frames; the bound catches one that never ends.
qx_add_seeded_session(match_free_spins match-free-spins 20000 300 1)
# The scratch-off cards (data/sessions/scratch.session) for a returning player (data/sessions/store.store) on the
# test game server's offers day: a locked machine's offer, a purchase cancelled and one verified, the card
# scratched automatically to its win, the win screen, collect and the offer to scratch again, against
# tests/host/expected/scratch/. About 2,600 frames; the bound catches one that never ends.
qx_add_session(scratch scratch 20000 300 TheScratchCardsLookAsExpected QX_SCRATCH_SESSION_SNAPSHOTS)
# The season's events (data/sessions/events.session) for a returning player (data/sessions/store.store) on the
# test game server's event day (--special-event, --easter-2018): the event's prompt, the lobby's event label and
# the Easter egg at rest, the egg tapped and paid, a rewarded video's reward popup, against
# tests/host/expected/events/. About 900 frames; the bound catches one that never ends.
qx_add_session(events events 20000 300 TheSeasonsEventsLookAsExpected QX_EVENTS_SESSION_SNAPSHOTS)
# The seasonal machines (data/sessions/seasonal.session) for a player at level 40 (data/sessions/seasonal.store),
# both downloaded from the test game server: a goal on "goaltime" with its popup, the first cup's gallery, the
# Valentine machine's collection popup and its heart tank, against tests/host/expected/seasonal/. About 3,300
# frames; the bound catches one that never ends.
qx_add_session(seasonal seasonal 20000 300 TheSeasonalMachinesLookAsExpected QX_SEASONAL_SESSION_SNAPSHOTS)
# The Christmas machine (data/sessions/christmas.session) for the bonus session's returning player, its package
# from the test game server: the bonus choice locked behind the login, Falling Gifts in play and its score paid
# as the bonus win, against tests/host/expected/christmas/.
qx_add_session(christmas christmas 20000 300 TheChristmasMachineLooksAsExpected QX_CHRISTMAS_SESSION_SNAPSHOTS)
# The Christmas 2018 centre (data/sessions/christmas2018.session) on the test game server's season: the package
# fetched again when a picture is short, the lobby's snow and Santa, the gift tree with a gift paid, against
# tests/host/expected/christmas2018/.
qx_add_session(christmas2018 christmas2018 20000 300 TheChristmas2018CentreLooksAsExpected
  QX_CHRISTMAS2018_SESSION_SNAPSHOTS)
# The Christmas 2014 home (data/sessions/christmas-home.session) on 24 and 25 December 2014: the tour's first
# screen, the raised ornament bar, the no-peeking popup and the gifts paid on Christmas day, against
# tests/host/expected/christmas-home/.
qx_add_session(christmas_home christmas-home 20000 300 TheChristmasHomeLooksAsExpected
  QX_CHRISTMAS_HOME_SESSION_SNAPSHOTS)
# The kill switch (data/sessions/kill-switch.session) on the test game server's --kill-switch, for the store
# session's returning player: the lobby holding only the forced-update popup, its button opening the store page,
# the popup still there after a tap beside it, the back key and a return from the background, against
# tests/host/expected/kill-switch/. About 450 frames; the bound catches one that never ends.
qx_add_session(kill_switch kill-switch 5000 300 TheKillSwitchPopupLooksAsExpected QX_KILL_SWITCH_SESSION_SNAPSHOTS)
# Sessions that earn prizes, killed at random frames (scripts/kill_test.py): each relaunch as the returning
# player on the same store shows the wallet at the kill plus what was owed then, owes nothing after, opens
# the store clean, and no prize is paid more often than without the kill. The session's full run reports where a
# prize is owed and where files followed the owe; those frames are killed and played on after the relaunch, and
# three kills in four of the rest are aimed at the owed windows and their edges. A kill costs its session's
# launch to the frame and a relaunch (about 1 s of processor time on the short sessions, 3.5 s on the bonus
# games' 60,000 frames), so the counts keep the kills' ctests together within about 3 minutes on 8 cores; each
# test takes the processors it keeps busy.
# A longer run: scripts/kill_test.py --session NAME --kills 500 --seed S.
# qx_add_kill_session(SCRIPT KILLS SECONDS): the ctest session_kill_SCRIPT, KILLS kills of
# data/sessions/SCRIPT.session, about SECONDS of processor time (ctest starts the costliest first).
# The kills check money, not memory: they run in the plain tree only (the sessions they replay run under the
# sanitizers as sessions of their own).
function(qx_add_kill_session script kills seconds)
  if(QX_SANITIZE OR QX_TSAN)
    return()
  endif()
  set(jobs 4)
  add_test(NAME session_kill_${script}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/kill_test.py --build ${CMAKE_BINARY_DIR} --session ${script}
      --kills ${kills} --jobs ${jobs} --seed 1)
  set_tests_properties(session_kill_${script} PROPERTIES LABELS "plain;session" TIMEOUT 300 PROCESSORS ${jobs}
    COST ${seconds} PASS_REGULAR_EXPRESSION " 0 faults" FAIL_REGULAR_EXPRESSION "FAULT:")
endfunction()
qx_add_kill_session(features 64 65)
qx_add_kill_session(respin-retro 64 85)
qx_add_kill_session(collections 48 55)
qx_add_kill_session(adventure 48 55)
# The bonus games' last picks owe their wins until they are collected.
qx_add_kill_session(bonus 48 175)
# A video-poker win owed on the table until it is taken; scratch cards paid in the commit that completes them.
qx_add_kill_session(poker 32 40)
qx_add_kill_session(scratch 24 30)
# The super spin owed from the wheels' rest to its collect.
qx_add_kill_session(wheel 32 20)
