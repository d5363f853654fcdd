#!/usr/bin/env bash
# Runs a command against a display of its own: an Xvfb server on the first free display number,
# 1366 x 768 (a laptop screen), started for this command and ended after it. Tests that need
# clicks as the window system delivers them (xdotool) or a desktop's native dialogs run under it;
# several can run side by side, each with its own server.
# Without Xvfb the command runs on Qt's offscreen platform, where such tests skip themselves.
set -uo pipefail
if ! command -v Xvfb > /dev/null; then
  QT_QPA_PLATFORM=offscreen exec "$@"
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
# -displayfd: the server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3> "$fifo" 2> /dev/null &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -f "$fifo"' EXIT
if ! read -r -t 30 display < "$fifo"; then
  echo "with_xvfb: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
"$@"
