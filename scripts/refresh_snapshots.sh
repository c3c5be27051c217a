#!/usr/bin/env bash
# Plays the main job's default session once (the release host, as scripts/run.sh builds it) and writes its
# pictures where the repository keeps them: the expected pictures of the snapshot test (tests/host/expected/:
# the lobby, retro after a win, the first-run popup) and the README's pictures (docs/). Run it after a change
# that is meant to alter what a player sees, look at the pictures, and commit them with the change.
#   scripts/refresh_snapshots.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_setup
BUILD_DIR="$QX_ROOT/build/release"
qx_build "$BUILD_DIR" quorvex_host -DCMAKE_BUILD_TYPE=RelWithDebInfo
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
