#!/usr/bin/env bash
# The real program under a real X server, refreshing on its timer, with its descriptor limit
# lowered while it runs: the refresh that fails must leave a living window that says so, and
# once the limit is raised again the window goes on. Usage: descriptor_limit.sh HALVANE
set -euo pipefail
halvane="$1"
command -v prlimit >/dev/null || { echo "prlimit is not installed"; exit 1; }
halvane_pid=""
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
cleanup_more() { [ -n "$halvane_pid" ] && kill -9 "$halvane_pid" 2>/dev/null || true; }

# A copy of the program with its settings beside it: the timer refreshes every 10 s.
mkdir "$work/bin"
cp "$halvane" "$work/bin/halvane"
printf '[Set]\nAutoRefresh=1\n' >"$work/bin/Netrova.ini"
"$work/bin/halvane" >"$work/halvane.log" 2>&1 &
halvane_pid=$!

windows() { xwininfo -root -tree 2>/dev/null | grep -c '"Halvane' || true; }
alive() { kill -0 "$halvane_pid" 2>/dev/null; }
fail() { echo "$1"; cat "$work/halvane.log"; exit 1; }

for _ in $(seq 300); do
  [ "$(windows)" -ge 1 ] && break
  alive || fail "the program ended before its window showed"
  sleep 0.1
done
[ "$(windows)" -ge 1 ] || fail "no window within 30 s"
shown="$(windows)"

# Start-up ends after the window shows: Qt and GLib start their worker threads, each with its
# wake-up descriptor, and GLib aborts where it cannot make one. The test is about a refresh, so
# it waits until the set of threads stayed the same for a second.
threads() { ls "/proc/$halvane_pid/task" 2>/dev/null | wc -l; }
steady=0
last="$(threads)"
for _ in $(seq 100); do
  sleep 0.1
  now="$(threads)"
  if [ "$now" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
  last="$now"
  [ "$steady" -ge 10 ] && break
done

# Down to the standard descriptors and a few more: the next tick's read cannot open a socket.
prlimit --pid "$halvane_pid" --nofile=9:
echo "limit lowered to 9 descriptors"
for _ in $(seq 150); do
  alive || fail "the program ended when its refresh failed"
  [ "$(windows)" -gt "$shown" ] && break
  sleep 0.1
done
alive || fail "the program ended when its refresh failed"
[ "$(windows)" -gt "$shown" ] || fail "no message box about the failed refresh within 15 s"
echo "the failed refresh is reported in a box; the program runs"

prlimit --pid "$halvane_pid" --nofile=1024:
sleep 1
alive || fail "the program ended after the limit was raised"
echo "the program runs on"
