# The explorer's sweep (host/Explorer.h): every starting point the host lists (quorvex_host
# --list-explore-starts: the lobby, the stores, the inbox, the collections, the Christmas centre and one machine
# of every kind the stage factory opens), one seed each, offline and against the local test game server with
# offers, frequent features and the machine packages, in the plain tree; a part of it under the sanitizers.
# Each run must get back to an idle lobby at every checkpoint, keep the wallet sound and its books reconciled,
# and ask for no picture the package does not list. Included by the root CMakeLists.txt inside the tests
# section. Longer sweeps: scripts/explore.sh.
set(QX_EXPLORE_SERVER_OPTIONS "--offers --frequent-features --machine-packages")
# The starting points, as the host lists them (":server": only against the server); explore_starts_listed fails
# when the host's list and this one part, so a new machine kind cannot stay out of the sweep.
set(QX_EXPLORE_STARTS
  lobby coin-store gem-store inbox:server collections christmas-centre:server
  AdventureMapEasterLayer AdventureMapLayer WeldingSymbolStage BaseStage CascadingSymbolsStage
  GuaranteedWildColumnStage CascadingSymbolStageWithSideExperienceEntryPoints BetDependentBarStage SuperFastStage
  MatchAnyMachine ChristmasBaseStage BaseStageWithSideExperienceEntryPoints ChristmasWorkShopCascadingStage
  ReSpinMachine TallWildsStage GameBoardStage ShuffleStage FirefighterStage ConstantReelsStage
  DiagonalReelSquareMachine BarStage WorldCupStage GameBoardWithoutCollectionStage HauntedHouseStage
  ExpandingWildsStage InstantJackpotStage RetroStyleSlotMachine ValentineBaseStage VideoPokerLayer VipLounge)
# Under the sanitizers: the screens and machine kinds whose code is most the game's own (the rest is the reel
# stage they share).
set(QX_EXPLORE_SANITIZED lobby coin-store MatchAnyMachine DiagonalReelSquareMachine VideoPokerLayer
  AdventureMapLayer ReSpinMachine VipLounge)

function(qx_add_explore name from mode actions seed)
  set(server_args)
  if(mode STREQUAL "server")
    set(server_args -DSERVER=$<TARGET_FILE:quorvex_test_server> -DWITH_SERVER=${CMAKE_SOURCE_DIR}/scripts/with_test_server.sh
      "-DSERVER_OPTIONS=${QX_EXPLORE_SERVER_OPTIONS}")
  endif()
  # About 75 frames an action; the bound cuts a run that never ends.
  math(EXPR max_frames "${actions} * 400 + 20000")
  add_test(NAME explore_${name}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> -DFROM=${from} -DACTIONS=${actions} -DSEED=${seed}
      -DMAX_FRAMES=${max_frames} -DPACKAGE=${CMAKE_SOURCE_DIR}/data -DOUT=${CMAKE_BINARY_DIR}/explore/${name}
      ${server_args} -P ${CMAKE_CURRENT_LIST_DIR}/RunExplore.cmake)
  set_tests_properties(explore_${name} PROPERTIES LABELS "explore" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "EXPLORE: .* stuck=0 failed=0 " FAIL_REGULAR_EXPRESSION "FAILED:")
endfunction()

foreach(entry ${QX_EXPLORE_STARTS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 from)
  list(LENGTH parts n)
  set(server_only OFF)
  if(n GREATER 1)
    set(server_only ON)
  endif()
  if(QX_SANITIZE)
    if(from IN_LIST QX_EXPLORE_SANITIZED)
      qx_add_explore(${from}_offline ${from} offline 500 1)
    endif()
  elseif(NOT QX_TSAN)
    if(NOT server_only)
      qx_add_explore(${from}_offline ${from} offline 2000 1)
    endif()
    qx_add_explore(${from}_server ${from} server 1000 2)
  endif()
endforeach()

if(NOT QX_SANITIZE AND NOT QX_TSAN)
  string(REPLACE ";" " " listed "${QX_EXPLORE_STARTS}")
  add_test(NAME explore_starts_listed
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:quorvex_host> "-DLISTED=${listed}"
      -P ${CMAKE_CURRENT_LIST_DIR}/ExploreStartsListed.cmake)
  set_tests_properties(explore_starts_listed PROPERTIES LABELS "explore")
  # The catalogue the sweep reports its reached screens against: classes of every kind, and no unreachable
  # class that is not in it.
  add_test(NAME screen_catalogue COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/screen_catalogue.py --check)
  set_tests_properties(screen_catalogue PROPERTIES LABELS "explore")
endif()
