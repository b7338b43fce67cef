#!/usr/bin/env bash
# Runs one command as an unprivileged account against a polkit daemon and a system bus of its
# own, so that the command can use pkexec for real, without changing the host's configuration.
#
# Usage (as root):
#   tests/polkit/with_polkit.sh --policy FILE --rule allow|deny|none [options] -- COMMAND [ARGS...]
#
#   --policy FILE     polkit action file (*.policy) shown to polkitd beside the system's actions;
#                     (tests/polkit/run_e2e.sh writes one naming a root-owned copy of the helper)
#   --rule allow      a rule answers "yes" for ACTION asked by USER (pkexec runs the program)
#   --rule deny       a rule answers "no" for ACTION asked by USER (pkexec refuses)
#   --rule none       no rule: the action's defaults apply; with no authentication agent to
#                     answer, pkexec gives up at once
#   --user USER       existing account that runs COMMAND (default: nobody)
#   --action ID       action the rule is about (default: org.halvane.helper); may be repeated
#                     for a rule about several actions
#   --override ID=allow|deny
#                     a rule answers "yes"/"no" for action ID asked by USER, whatever --rule
#                     says (may be repeated)
#   --env NAME=VALUE  adds a variable to COMMAND's environment, or replaces one of those below
#                     (may be repeated)
#   --timeout SECS    COMMAND is ended after SECS seconds, status 124 (default: 120)
#   --verbose         prints the logs of polkitd and the bus at the end
#
# COMMAND runs with a user id and group id of USER (no other groups), without a controlling
# terminal, in an environment of only HOME and XDG_RUNTIME_DIR (private directories owned by
# USER), PATH, USER, LOGNAME, QT_QPA_PLATFORM=offscreen and the --env variables.
#
# Exit status: COMMAND's status; 124 when COMMAND ran out of time; 2 on wrong usage; 77 when
# this machine cannot host the test (not root, a tool missing, no mount namespace): ctest's
# SKIP_RETURN_CODE; 99 when USER cannot run COMMAND, or the bus or polkitd did not come up, or
# another setup step failed.
#
# What happens, all inside a private mount namespace (unshare --mount --propagation private),
# so every mount goes away with the last process in it:
#   - a tmpfs on the scratch folder, one on /run/dbus (the system bus socket must be at its
#     standard path: GLib ignores DBUS_SYSTEM_BUS_ADDRESS in setuid pkexec) and one on
#     /etc/polkit-1/rules.d holding only the test rule (the packages' rules in
#     /usr/share/polkit-1/rules.d stay: they name other actions, and who counts as admin);
#   - /usr/share/polkit-1/actions replaced by a copy of itself plus the given policy file;
#   - dbus-daemon with a minimal system bus configuration (no service activation), then
#     polkitd, waited for until it owns org.freedesktop.PolicyKit1;
#   - COMMAND; then polkitd and the bus are stopped, also when COMMAND fails.
# Debian packages needed: polkitd pkexec dbus-daemon dbus-bin (util-linux, coreutils).
# shellcheck disable=SC2317  # cleanup functions run from traps
set -euo pipefail

readonly SKIP=77
readonly SETUP_FAILED=99
readonly POLKITD=/usr/lib/polkit-1/polkitd
readonly PKEXEC=/usr/bin/pkexec
readonly ACTIONS_DIR=/usr/share/polkit-1/actions
readonly RULES_DIR=/etc/polkit-1/rules.d
readonly BUS_DIR=/run/dbus
readonly BUS_SOCKET=/run/dbus/system_bus_socket
readonly POLKIT_NAME=org.freedesktop.PolicyKit1

me="with_polkit.sh"
say() { printf '%s: %s\n' "$me" "$*" >&2; }
usage_error() {
  say "$*"
  say "usage: $0 --policy FILE --rule allow|deny|none [--user USER] [--action ID]" \
      "[--override ID=allow|deny]... [--env NAME=VALUE]... [--timeout SECS] [--verbose]" \
      "-- COMMAND [ARGS...]"
  exit 2
}

all_args=("$@")
policy=""
rule=""
user="nobody"
actions=()
overrides=()
timeout_secs=120
verbose=0
extra_env=()
while (($#)); do
  case "$1" in
    --policy) (($# >= 2)) || usage_error "--policy needs a file"; policy="$2"; shift 2 ;;
    --rule) (($# >= 2)) || usage_error "--rule needs allow, deny or none"; rule="$2"; shift 2 ;;
    --user) (($# >= 2)) || usage_error "--user needs an account"; user="$2"; shift 2 ;;
    --action) (($# >= 2)) || usage_error "--action needs an id"; actions+=("$2"); shift 2 ;;
    --override) (($# >= 2)) || usage_error "--override needs ID=allow|deny"
      overrides+=("$2"); shift 2 ;;
    --env) (($# >= 2)) || usage_error "--env needs NAME=VALUE"; extra_env+=("$2"); shift 2 ;;
    --timeout) (($# >= 2)) || usage_error "--timeout needs seconds"; timeout_secs="$2"; shift 2 ;;
    --verbose) verbose=1; shift ;;
    --) shift; break ;;
    *) usage_error "unknown argument: $1" ;;
  esac
done
(($#)) || usage_error "no command given"
[[ -n "$policy" ]] || usage_error "--policy is required"
[[ -f "$policy" && -r "$policy" ]] || usage_error "no readable policy file: $policy"
[[ "$policy" == *.policy ]] || usage_error "polkitd reads only files named *.policy: $policy"
case "$rule" in allow | deny | none) ;; *) usage_error "--rule must be allow, deny or none" ;; esac
# The account and the action id are written into a JavaScript rule: only plain names pass.
[[ "$user" =~ ^[A-Za-z_][A-Za-z0-9_.-]*$ ]] || usage_error "unsupported account name: $user"
((${#actions[@]})) || actions=(org.halvane.helper)
for action in "${actions[@]}"; do
  [[ "$action" =~ ^[A-Za-z0-9_.-]+$ ]] || usage_error "unsupported action id: $action"
done
for override in "${overrides[@]}"; do
  [[ "$override" =~ ^[A-Za-z0-9_.-]+=(allow|deny)$ ]] ||
    usage_error "--override needs ID=allow|deny: $override"
done
[[ "$timeout_secs" =~ ^[1-9][0-9]*$ ]] || usage_error "--timeout needs a positive whole number"
for assignment in "${extra_env[@]}"; do
  [[ "$assignment" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] ||
    usage_error "--env needs NAME=VALUE: $assignment"
done
# env(1) would take a first word holding "=" for one more variable.
[[ "$1" != *=* ]] || usage_error "the command's name must not contain '=': $1"

if [[ "$(id -u)" -ne 0 ]]; then
  say "skipped: needs root (mounts in a namespace of its own, starts polkitd)"
  exit "$SKIP"
fi
missing=()
[[ -x "$POLKITD" ]] || missing+=("$POLKITD (package polkitd)")
[[ -x "$PKEXEC" ]] || missing+=("$PKEXEC (package pkexec)")
command -v dbus-daemon >/dev/null || missing+=("dbus-daemon (package dbus-daemon)")
command -v dbus-send >/dev/null || missing+=("dbus-send (package dbus-bin)")
for tool in unshare setpriv setsid timeout mount; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  say "skipped: missing ${missing[*]}"
  exit "$SKIP"
fi
if [[ ! -u "$PKEXEC" ]]; then
  say "skipped: $PKEXEC is not setuid root"
  exit "$SKIP"
fi
if ! getent passwd polkitd >/dev/null; then
  say "skipped: no account 'polkitd' (polkitd drops to it; made when the package is installed)"
  exit "$SKIP"
fi
user_entry="$(getent passwd "$user")" || usage_error "no account '$user'"
user_uid="$(cut -d: -f3 <<<"$user_entry")"
user_gid="$(cut -d: -f4 <<<"$user_entry")"
if [[ "$user_uid" -eq 0 ]]; then
  usage_error "--user must be an unprivileged account"
fi

readonly COMMAND_PATH=/usr/local/bin:/usr/bin:/bin
# A build folder under a folder USER cannot enter (say, /root) would fail later, less clearly.
# shellcheck disable=SC2016  # the inner script gets the command as "$1"
can_run='command -v "$1" >/dev/null && { [ -x "$1" ] || [ "${1#*/}" = "$1" ]; }'
if ! setpriv --reuid="$user_uid" --regid="$user_gid" --clear-groups \
  env -i "PATH=$COMMAND_PATH" sh -c "$can_run" sh "$1"; then
  say "account '$user' cannot find or run $1 (check the permissions of every folder on its path)"
  exit "$SETUP_FAILED"
fi

if grep -q '^NoNewPrivs:[[:space:]]*1' /proc/self/status; then
  say "skipped: no_new_privs is set here, so setuid pkexec cannot gain root"
  exit "$SKIP"
fi

# The host run names its mount namespace to the inner run; with no such name, or the name of
# the namespace this runs in, this is the host run.
this_namespace="$(readlink /proc/self/ns/mnt)"
host_namespace="${HALVANE_POLKIT_HOST_NS:-}"
unset HALVANE_POLKIT_HOST_NS
if [[ "$host_namespace" != mnt:* || "$host_namespace" == "$this_namespace" ]]; then
  # Host side: the rest of this script again, in a mount namespace of its own. TERM, INT and
  # HUP are passed on to it; if this process dies without passing anything on (say, killed by
  # ctest on a time-out), the parent-death signal tells the inner run to clean up.
  if ! unshare --mount --propagation private true 2>/dev/null; then
    say "skipped: cannot make a private mount namespace (unshare --mount)"
    exit "$SKIP"
  fi
  inner_pid=""
  pass_on() {
    if [[ -n "$inner_pid" ]]; then kill -TERM "$inner_pid" 2>/dev/null || true; fi
  }
  trap pass_on TERM INT HUP
  HALVANE_POLKIT_HOST_NS="$this_namespace" unshare --mount --propagation private \
    -- setpriv --pdeathsig TERM -- "$BASH" "${BASH_SOURCE[0]}" "${all_args[@]}" <&0 &
  inner_pid=$!
  while :; do
    status=0
    wait "$inner_pid" || status=$?
    # wait also returns when a signal arrives; go on until the inner run has ended.
    kill -0 "$inner_pid" 2>/dev/null || break
  done
  exit "$status"
fi

# From here on: inside the private mount namespace. Files go to a tmpfs on an empty folder,
# which is removed at the end; the mounts end with the namespace.
unset DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
polkitd_uid="$(id -u polkitd)"
scratch=""
made_bus_dir=0
bus_pid=""
polkitd_pid=""
command_pid=""
show_logs() {
  local log
  for log in "$scratch"/log/*.log; do
    [[ -s "$log" ]] || continue
    printf '%s: ---- %s ----\n' "$me" "${log##*/}" >&2
    cat -- "$log" >&2
  done
}
stop() {
  local pid="$1"
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  # timeout(1) passes the TERM on to the command.
  stop "$command_pid"
  stop "$polkitd_pid"
  stop "$bus_pid"
  if [[ -n "$scratch" ]]; then
    if ((verbose)); then show_logs; fi
    umount -n --lazy -- "$scratch" 2>/dev/null || true
    rmdir -- "$scratch" 2>/dev/null || true
  fi
  if ((made_bus_dir)); then
    umount -n --lazy -- "$BUS_DIR" 2>/dev/null || true
    rmdir -- "$BUS_DIR" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
setup_failed() {
  say "$*"
  ((verbose)) || show_logs
  exit "$SETUP_FAILED"
}
trap 'setup_failed "setup step failed (line $LINENO)"' ERR

# mount -n: libmount then keeps no notes under /run/mount on the host.
scratch="$(mktemp -d /tmp/halvane-polkit.XXXXXX)"
mount -n -t tmpfs -o mode=0755 halvane-polkit "$scratch"
mkdir -- "$scratch/log" "$scratch/actions" "$scratch/home" "$scratch/runtime"

# The system's actions plus the one under test (a same-named installed file is hidden).
cp -a -- "$ACTIONS_DIR/." "$scratch/actions/"
install -m 0644 -- "$policy" "$scratch/actions/${policy##*/}"
mount -n --bind -- "$scratch/actions" "$ACTIONS_DIR"

# Only the test rule in /etc/polkit-1/rules.d; polkitd reads it as user polkitd.
mount -n -t tmpfs -o "mode=0700,uid=$polkitd_uid,gid=0" halvane-polkit-rules "$RULES_DIR"
# The answers as a JavaScript object: {"ACTION": "YES"|"NO", ...}; the overrides come last
# and win.
answers=""
add_answer() {  # add_answer ACTION allow|deny
  local result=NO
  if [[ "$2" == allow ]]; then result=YES; fi
  answers+="${answers:+, }\"$1\": \"$result\""
}
if [[ "$rule" != none ]]; then
  for action in "${actions[@]}"; do add_answer "$action" "$rule"; done
fi
for override in "${overrides[@]}"; do add_answer "${override%%=*}" "${override#*=}"; done
if [[ -n "$answers" ]]; then
  cat >"$RULES_DIR/10-halvane-test.rules" <<EOF
// Written by with_polkit.sh for one test run.
polkit.addRule(function (action, subject) {
    var answers = {$answers};
    if (subject.user == "$user" && answers.hasOwnProperty(action.id)) {
        polkit.log("halvane test rule: " + answers[action.id] + " for " + action.id +
                   " asked by " + subject.user);
        return polkit.Result[answers[action.id]];
    }
});
EOF
  chmod 0644 -- "$RULES_DIR/10-halvane-test.rules"
fi

# A system bus of its own at the standard path; no service activation, all may talk.
if [[ ! -d "$BUS_DIR" ]]; then
  # A fresh machine where the bus never ran: an empty folder, removed again at the end.
  mkdir -- "$BUS_DIR"
  made_bus_dir=1
fi
mount -n -t tmpfs -o mode=0755 halvane-polkit-bus "$BUS_DIR"
cat >"$scratch/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <auth>EXTERNAL</auth>
  <listen>unix:path=$BUS_SOCKET</listen>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$scratch/bus.conf" --nofork --nopidfile \
  </dev/null >"$scratch/log/dbus-daemon.log" 2>&1 &
bus_pid=$!
deadline=$((SECONDS + 15))
until [[ -S "$BUS_SOCKET" ]]; do
  kill -0 "$bus_pid" 2>/dev/null || { bus_pid=""; setup_failed "dbus-daemon ended early"; }
  ((SECONDS < deadline)) || setup_failed "dbus-daemon made no socket within 15 s"
  sleep 0.02
done

# polkitd drops to user polkitd by itself.
"$POLKITD" </dev/null >"$scratch/log/polkitd.log" 2>&1 &
polkitd_pid=$!

polkit_registered() {
  local reply
  reply="$(dbus-send --system --print-reply --reply-timeout=1000 --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$POLKIT_NAME" 2>/dev/null)" ||
    return 1
  [[ "$reply" == *"boolean true"* ]]
}
deadline=$((SECONDS + 15))
until polkit_registered; do
  kill -0 "$bus_pid" 2>/dev/null || { bus_pid=""; setup_failed "dbus-daemon ended early"; }
  kill -0 "$polkitd_pid" 2>/dev/null || { polkitd_pid=""; setup_failed "polkitd ended early"; }
  ((SECONDS < deadline)) || setup_failed "polkitd did not own $POLKIT_NAME within 15 s"
  sleep 0.05
done

chown -- "$user_uid:$user_gid" "$scratch/home" "$scratch/runtime"
chmod 0700 -- "$scratch/home" "$scratch/runtime"
command_env=(
  "HOME=$scratch/home"
  "PATH=$COMMAND_PATH"
  "USER=$user"
  "LOGNAME=$user"
  "QT_QPA_PLATFORM=offscreen"
  "XDG_RUNTIME_DIR=$scratch/runtime"
  "${extra_env[@]}"
)
trap - ERR
# No controlling terminal (setsid): pkexec then cannot fall back to asking for a password on
# one, and an unanswered request fails at once instead of waiting. INT and QUIT get back their
# default handling, which bash takes away from programs it starts in the background.
status=0
timeout --kill-after=10 "$timeout_secs" \
  setsid --wait setpriv --reuid="$user_uid" --regid="$user_gid" --clear-groups \
  env -i --default-signal=INT,QUIT "${command_env[@]}" "$@" <&0 &
command_pid=$!
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
