#!/usr/bin/env bash
# Plays the main job's sessions once (the release host, as scripts/run.sh builds it) and writes their pictures
# where the repository keeps them: of the default session, the expected pictures of the snapshot test
# (tests/host/expected/: the lobby, retro after a win, the first-run popup) and the README's pictures (docs/);
# of every other session in data/sessions/ (against the test game server where its "#! test-server" line asks
# for it), every snapshot into its folder under tests/host/expected/. Run it after a change that is meant to
# alter what a player sees, look at the pictures, and commit them with the change. With a session's name (its
# file in data/sessions/ without ".session"), only that session is played and its folder rewritten.
#   scripts/refresh_snapshots.sh [SESSION]
only="${1:-}"
if [ -n "$only" ] && [ ! -f "$(dirname "${BASH_SOURCE[0]}")/../data/sessions/$only.session" ]; then
  echo "refresh_snapshots.sh: no session data/sessions/$only.session" >&2
  exit 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_setup
BUILD_DIR="$QX_ROOT/build/release"
qx_build "$BUILD_DIR" quorvex_host,quorvex_test_server -DCMAKE_BUILD_TYPE=RelWithDebInfo
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
expected="$QX_ROOT/tests/host/expected"
mkdir -p "$expected"
if [ -z "$only" ] || [ "$only" = default ]; then
  "$BUILD_DIR/quorvex_host" --quiet --package "$QX_ROOT/data" --data-dir "$work/data" --snapshots "$work" \
    --script "$QX_ROOT/data/sessions/default.session" | tail -n 1
  cp "$work/05-lobby.png" "$expected/lobby.png"
  cp "$work/06-retro-win.png" "$expected/machine-win.png"
  cp "$work/03-retro-first-run.png" "$expected/popup.png"
  cp "$work/05-lobby.png" "$QX_ROOT/docs/lobby.png"
  cp "$work/06-retro-win.png" "$QX_ROOT/docs/machine-win.png"
  cp "$work/08-lobby-collected.png" "$QX_ROOT/docs/lobby-collected.png"
  echo "refresh_snapshots.sh: wrote tests/host/expected/{lobby,machine-win,popup}.png and docs/*.png"
fi

# A session: every snapshot of it into tests/host/expected/FOLDER/; against the test game server when its script
# has a "#! test-server" line, else offline.
refresh_session() {
  if [ -n "$only" ] && [ "$only" != "$1" ]; then return 0; fi
  local script="$QX_ROOT/data/sessions/$1.session" folder="$2"
  local out="$work/$1"
  mkdir -p "$out"
  local host=("$BUILD_DIR/quorvex_host" --quiet --package "$QX_ROOT/data" --data-dir "$out/data" --snapshots "$out"
    --script "$script")
  if grep -qE '^#! test-server( |$)' "$script"; then
    "$QX_ROOT/scripts/with_test_server.sh" "$BUILD_DIR/quorvex_test_server" "$out/test-server.log" "$script" -- \
      "${host[@]}" | grep "^SUMMARY"
  else
    "${host[@]}" | grep "^SUMMARY"
  fi
  rm -rf "$expected/$folder"
  mkdir -p "$expected/$folder"
  cp "$out"/*.png "$expected/$folder/"
  echo "refresh_snapshots.sh: wrote tests/host/expected/$folder/*.png ($(ls "$expected/$folder" | wc -l) pictures)"
}
refresh_session lobby-popups popups
refresh_session respin-retro respin-retro
refresh_session reel-variants reel-variants
refresh_session lottery lottery
refresh_session rainbow-jackpot rainbow-jackpot
refresh_session welding welding
refresh_session progressive progressive
refresh_session cascade cascade
refresh_session board board
refresh_session easter easter
refresh_session cavemen cavemen
refresh_session tesla tesla
refresh_session phoenix phoenix
refresh_session lookbar lookbar
refresh_session trail trail
refresh_session wheel wheel
refresh_session challenge challenge
refresh_session words words
refresh_session side-experiences side-experiences
refresh_session side-games side-games
refresh_session bonus bonus
refresh_session store store
refresh_session offers offers
refresh_session features features
refresh_session teleporting-sack teleporting-sack
refresh_session vip vip
refresh_session collections collections
refresh_session adventure adventure
refresh_session grid grid
refresh_session scratch scratch
refresh_session events events
refresh_session seasonal seasonal
refresh_session christmas christmas
refresh_session christmas2018 christmas2018
refresh_session christmas-home christmas-home
refresh_session kill-switch kill-switch
