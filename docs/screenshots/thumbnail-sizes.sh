#!/usr/bin/env bash
# Takes grid-scale2.png (the sample album at QT_SCALE_FACTOR=2: sharp thumbnails made at twice
# the resolution) and grid-192.png (View > Thumbnail Size at 192-pixel cells, reached with two
# Ctrl+wheel notches). The thumbnail cache is a temporary one.
# Usage: thumbnail-sizes.sh [BIN_DIR] (run inside xvfb-run -a -s "-screen 0 2048x1536x24")
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/private-session.sh"
album="$("$here/make_sample_album.sh" "$GLIMMERIX_HOME" "$bin" 2>/dev/null | tail -1)"

QT_SCALE_FACTOR=2 start_window "$album"
sleep 4
xdotool windowsize "$window" 1400 1000
sleep 3
import -window "$window" "$here/grid-scale2.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

start_window "$album"
sleep 2
xdotool windowsize "$window" 1300 900
sleep 1
xdotool mousemove --window "$window" 300 300
xdotool keydown ctrl click 4 click 4 keyup ctrl
sleep 4
import -window "$window" "$here/grid-192.png"
