#!/usr/bin/env bash
# Plays the main job's two sessions once (the release host, as scripts/run.sh builds it) and writes their
# pictures where the repository keeps them: of the default session, the expected pictures of the snapshot test
# (tests/host/expected/: the lobby, retro after a win, the first-run popup) and the README's pictures (docs/);
# of the second session (data/sessions/lobby-popups.session, against the test game server), every snapshot
# into tests/host/expected/popups/. Run it after a change that is meant to alter what a player sees, look at
# the pictures, and commit them with the change.
#   scripts/refresh_snapshots.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_setup
BUILD_DIR="$QX_ROOT/build/release"
qx_build "$BUILD_DIR" quorvex_host,quorvex_test_server -DCMAKE_BUILD_TYPE=RelWithDebInfo
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$BUILD_DIR/quorvex_host" --quiet --package "$QX_ROOT/data" --data-dir "$work/data" --snapshots "$work" \
  --script "$QX_ROOT/data/sessions/default.session" | tail -n 1
expected="$QX_ROOT/tests/host/expected"
mkdir -p "$expected"
cp "$work/05-lobby.png" "$expected/lobby.png"
cp "$work/06-retro-win.png" "$expected/machine-win.png"
cp "$work/03-retro-first-run.png" "$expected/popup.png"
cp "$work/05-lobby.png" "$QX_ROOT/docs/lobby.png"
cp "$work/06-retro-win.png" "$QX_ROOT/docs/machine-win.png"
cp "$work/08-lobby-collected.png" "$QX_ROOT/docs/lobby-collected.png"
echo "refresh_snapshots.sh: wrote tests/host/expected/{lobby,machine-win,popup}.png and docs/*.png"

popups="$work/lobby-popups"
mkdir -p "$popups"
script="$QX_ROOT/data/sessions/lobby-popups.session"
"$QX_ROOT/scripts/with_test_server.sh" "$BUILD_DIR/quorvex_test_server" "$popups/test-server.log" "$script" -- \
  "$BUILD_DIR/quorvex_host" --quiet --package "$QX_ROOT/data" --data-dir "$popups/data" --snapshots "$popups" \
  --script "$script" | grep "^SUMMARY"
rm -rf "$expected/popups"
mkdir -p "$expected/popups"
cp "$popups"/*.png "$expected/popups/"
echo "refresh_snapshots.sh: wrote tests/host/expected/popups/*.png ($(ls "$expected/popups" | wc -l) pictures)"
