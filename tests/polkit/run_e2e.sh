#!/usr/bin/env bash
# End to end with a real polkit: an unprivileged account (nobody) runs the console companion and
# the window (offscreen) while root runs a listener. With polkit allowing org.halvane.helper the
# listener shows its PID, name and path, and the account can end it through the helper where
# polkit also allows org.halvane.end-process (and close a connection where it allows
# org.halvane.close-connection); with a denial, or no answer, or no polkit at all, the programs
# still work, show the account's own view and say so. Another process of the account cannot
# reach the window's helper. Usage: run_e2e.sh SOURCE_DIR BUILD_DIR. Exits 77 when it cannot run
# here.
set -euo pipefail
# The programs speak Chinese, which the checks compare, whatever this machine's locale.
export LANGUAGE=zh_CN
source_dir="$1"
build_dir="$2"
harness="$source_dir/tests/polkit/with_polkit.sh"
skip=77
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: skipped"
  exit "$skip"
fi

# The programs are copied where the unprivileged account can reach them (a checkout may lie in
# a folder only root may enter); the policy names the helper there.
work="$(mktemp -d /tmp/halvane-e2e.XXXXXX)"
chmod 755 "$work"
bin="$work/bin"
mkdir -m 755 "$bin"
for program in halvane-cli halvane-helper; do
  install -m 755 "$build_dir/bin/$program" "$bin/$program"
done
install -m 755 "$build_dir/bin/halvane-window-probe" "$bin/halvane-window-probe"
install -m 755 "$build_dir/bin/halvane-e2e-listener" "$bin/halvane-e2e-listener"
install -m 755 "$build_dir/bin/halvane-e2e-thief" "$bin/halvane-e2e-thief"
policy="$work/org.halvane.helper.policy"
sed "s|@HALVANE_HELPER_PATH@|$bin/halvane-helper|" \
  "$source_dir/data/polkit/org.halvane.helper.policy.in" >"$policy"

listener_pid=""
port=""
client_port=""
port_file="$work/port"
start_listener() {  # start_listener [--connected]
  : >"$port_file"
  "$bin/halvane-e2e-listener" 0 "$@" >"$port_file" &
  listener_pid=$!
  local lines=$((1 + $#))
  for _ in $(seq 100); do [ "$(wc -l <"$port_file")" -ge "$lines" ] && break; sleep 0.05; done
  port="$(head -n1 "$port_file")"
  client_port="$(sed -n 2p "$port_file")"
  [ -n "$port" ] || { echo "the listener did not start"; exit 1; }
}
stop_listener() {
  if [ -n "$listener_pid" ]; then
    kill "$listener_pid" 2>/dev/null || true
    wait "$listener_pid" 2>/dev/null || true
    listener_pid=""
  fi
}
cleanup() {
  stop_listener
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then
    echo "ok   - $what"
  else
    echo "FAIL - $what"
    failures=$((failures + 1))
  fi
}

# Runs the harness with RULE for every action of the policy, and the overrides in the array
# `overrides` (--override ID=allow|deny ...); a skip of the harness skips the whole test.
actions=(--action org.halvane.helper --action org.halvane.end-process
  --action org.halvane.close-connection)
overrides=()
as_nobody() {  # as_nobody RULE OUTPUT COMMAND...
  local rule="$1" output="$2"
  shift 2
  local status=0
  "$harness" --policy "$policy" --rule "$rule" "${actions[@]}" "${overrides[@]}" --timeout 90 \
    -- "$@" >"$output" 2>"$output.err" || status=$?
  if [ "$status" -eq "$skip" ]; then
    echo "polkit cannot run here: skipped"
    cat "$output.err"
    exit "$skip"
  fi
  return "$status"
}

# The CSV row of the listener: TCP,STATE,127.0.0.1,PORT,0.0.0.0,0,PID,NAME,PATH,...
listener_row() { grep -a "^TCP,[^,]*,127.0.0.1,$port,0.0.0.0,0," "$1" || true; }
field() { cut -d, -f"$2" <<<"$1"; }
has_line() { grep -qxF -- "$2" "$1"; }
has_text() { grep -qF -- "$2" "$1"; }
process_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]; }

start_listener
echo "root listener: PID $listener_pid on 127.0.0.1:$port"

# 1. Allowed: the console companion with --elevate sees root's listener.
as_nobody allow "$work/cli-allow" "$bin/halvane-cli" --elevate --csv || true
row="$(listener_row "$work/cli-allow")"
check "cli --elevate, allowed: the listener's PID" test "$(field "$row" 7)" = "$listener_pid"
check "cli --elevate, allowed: its name" test "$(field "$row" 8)" = "halvane-e2e-listener"
check "cli --elevate, allowed: its path" test "$(field "$row" 9)" = "$bin/halvane-e2e-listener"

# 2. Without --elevate: the account that owns the socket, no PID, no program.
as_nobody allow "$work/cli-own" "$bin/halvane-cli" --csv || true
row="$(listener_row "$work/cli-own")"
check "cli without rights: a row for the listener" test -n "$row"
check "cli without rights: no PID" test -z "$(field "$row" 7)"
check "cli without rights: no name" test -z "$(field "$row" 8)"
check "cli without rights: the owning account" has_text "$work/cli-own" "账户 root"

# 3. Allowed: the window shows the listener's owner and ends it through the helper.
as_nobody allow "$work/window-allow" "$bin/halvane-window-probe" "$port" --end || true
check "window, allowed: no note" has_line "$work/window-allow" "note=0"
check "window, allowed: the listener's PID" has_line "$work/window-allow" "pid=$listener_pid"
check "window, allowed: its path" has_line "$work/window-allow" "path=$bin/halvane-e2e-listener"
check "window, allowed: ended through the helper" has_line "$work/window-allow" "ended=1"
sleep 0.2
check "window, allowed: the root process has gone" process_gone "$listener_pid"
stop_listener
start_listener

# 3a. Seeing the owners is allowed, ending a process is not: the window sees the listener's owner
# and the helper refuses to end it.
overrides=(--override org.halvane.end-process=deny)
as_nobody allow "$work/window-noend" "$bin/halvane-window-probe" "$port" --end || true
overrides=()
check "window, end denied: the listener's PID" has_line "$work/window-noend" "pid=$listener_pid"
check "window, end denied: nothing ended" has_line "$work/window-noend" "ended=0"
check "window, end denied: says polkit refused" has_line "$work/window-noend" "not_allowed=1"
check "window, end denied: the root process runs" kill -0 "$listener_pid"

# 3b. Another process of the account tries to take the window's conversation with the helper
# (pidfd_getfd, ptrace) and to end the root process through it, while the window holds it.
start_time="$(awk '{print $22}' "/proc/$listener_pid/stat")"
# shellcheck disable=SC2016  # the inner script gets its values as arguments
steal='"$1" "$3" --hold >"$HOME/probe" 2>&1 &
window=$!
for _ in $(seq 600); do grep -q "^holding$" "$HOME/probe" && break; sleep 0.1; done
"$2" "$window" "$4" "$5" "$6"
kill "$window"
wait "$window"
cat "$HOME/probe"'
as_nobody allow "$work/thief" /bin/sh -c "$steal" sh "$bin/halvane-window-probe" \
  "$bin/halvane-e2e-thief" "$port" "$listener_pid" "$start_time" "$bin/halvane-e2e-listener" ||
  true
check "thief: the window held the helper" has_line "$work/thief" "pid=$listener_pid"
check "thief: copied no descriptor of the window" has_line "$work/thief" "copied=0"
check "thief: could not attach to the window" has_line "$work/thief" "attached=0"
check "thief: ended nothing" has_line "$work/thief" "ended=0"
check "thief: the root process runs" kill -0 "$listener_pid"

# 4. Denied, and no answer at all: the window opens with the account's own view and says so.
for rule in deny none; do
  as_nobody "$rule" "$work/window-$rule" "$bin/halvane-window-probe" "$port" --end || true
  check "window, $rule: the note" has_line "$work/window-$rule" "note=1"
  check "window, $rule: no PID" has_line "$work/window-$rule" "pid="
  check "window, $rule: the owning account" has_text "$work/window-$rule" "账户 root"
  check "window, $rule: nothing ended" has_line "$work/window-$rule" "ended=0"
  check "window, $rule: the root process runs" kill -0 "$listener_pid"
  as_nobody "$rule" "$work/cli-$rule" "$bin/halvane-cli" --elevate --csv || true
  check "cli --elevate, $rule: says it has no rights" has_text "$work/cli-$rule.err" \
    "没有管理员权限"
  check "cli --elevate, $rule: still lists the listener" test -n "$(listener_row "$work/cli-$rule")"
done

# 5. No polkit on the machine's bus at all (no daemon of this test runs): the same.
nobody_run() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin \
  HOME=/tmp QT_QPA_PLATFORM=offscreen "$@"; }
# setsid: without a session of its own, pkexec would ask on the test's terminal.
nobody_run setsid -w "$bin/halvane-cli" --elevate --csv >"$work/cli-nopolkit" \
  2>"$work/cli-nopolkit.err" </dev/null || true
check "cli --elevate, no polkit: says it has no rights" has_text "$work/cli-nopolkit.err" \
  "没有管理员权限"
check "cli --elevate, no polkit: still lists the listener" \
  test -n "$(listener_row "$work/cli-nopolkit")"

# 6. A root-owned loopback connection: allowed, the window closes it through the helper and the
# peer sees a reset; denied, nothing is closed. A kernel without CONFIG_INET_DIAG_DESTROY cannot.
stop_listener
if zgrep -q '^# CONFIG_INET_DIAG_DESTROY is not set' /proc/config.gz 2>/dev/null; then
  echo "skipped: this kernel cannot destroy sockets (no CONFIG_INET_DIAG_DESTROY)"
else
  start_listener --connected
  as_nobody deny "$work/close-deny" "$bin/halvane-window-probe" "$client_port" --close || true
  check "close, denied: not closed" has_line "$work/close-deny" "closed=0"
  check "close, denied: no reset" test "$(sed -n 3p "$port_file")" = ""
  overrides=(--override org.halvane.close-connection=deny)
  as_nobody allow "$work/close-noclose" "$bin/halvane-window-probe" "$client_port" --close ||
    true
  overrides=()
  check "close, close denied: owner seen" has_text "$work/close-noclose" "name=halvane-e2e-listener"
  check "close, close denied: not closed" has_line "$work/close-noclose" "closed=0"
  check "close, close denied: says polkit refused" has_line "$work/close-noclose" "not_allowed=1"
  check "close, close denied: no reset" test "$(sed -n 3p "$port_file")" = ""
  as_nobody allow "$work/close-allow" "$bin/halvane-window-probe" "$client_port" --close || true
  check "close, allowed: closed through the helper" has_line "$work/close-allow" "closed=1"
  sleep 0.2
  check "close, allowed: the peer saw a reset" test "$(sed -n 3p "$port_file")" = "reset"
  stop_listener
fi

if [ "$failures" -ne 0 ]; then
  for f in "$work"/*; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done
  exit 1
fi
