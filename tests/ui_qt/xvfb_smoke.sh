#!/usr/bin/env bash
# The real program on a real X server and this machine's real sockets: the window must appear
# with its caption, already filled, and keep running until it is told to stop.
set -euo pipefail
halvane="$1"
halvane_pid=""
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
cleanup_more() { [ -n "$halvane_pid" ] && kill "$halvane_pid" 2>/dev/null || true; }

"$halvane" >"$work/halvane.log" 2>&1 &
halvane_pid=$!
for _ in $(seq 300); do
  if xwininfo -root -tree 2>/dev/null | grep -q 'Halvane V2.5'; then
    sleep 1
    kill -0 "$halvane_pid" || { echo "the program ended on its own"; cat "$work/halvane.log"; exit 1; }
    echo "window shown: $(xwininfo -root -tree | grep -o '"Halvane V2.5[^"]*"' | head -n1)"
    exit 0
  fi
  kill -0 "$halvane_pid" 2>/dev/null || { echo "the program ended before its window showed"; cat "$work/halvane.log"; exit 1; }
  sleep 0.1
done
echo "no window within 30 s"
cat "$work/halvane.log"
exit 1
