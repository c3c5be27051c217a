#!/usr/bin/env bash
# Set-up if needed, build, and run the main job: the game, headless, in the default scripted session.
# Extra arguments go to the host (see `quorvex_host --help`).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
qx_setup
BUILD_DIR="$QX_ROOT/build/release"
qx_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
OUT_DIR="$QX_ROOT/out/session"
# Each run is a new installation (the session expects the first-run wallet); the player's store of the last
# run stays in out/session/data until the next run.
rm -rf "$OUT_DIR/data"
mkdir -p "$OUT_DIR"
# The snapshots of the last run go too, so the folder shows only this session's.
rm -f "$OUT_DIR"/*.png "$OUT_DIR"/*.txt
exec "$BUILD_DIR/quorvex_host" --package "$QX_ROOT/data" --data-dir "$OUT_DIR/data" \
  --snapshots "$OUT_DIR" --script "$QX_ROOT/data/sessions/default.session" "$@"
