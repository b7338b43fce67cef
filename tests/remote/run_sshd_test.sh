#!/usr/bin/env bash
# Runs the remote window's end-to-end test against a real sshd on 127.0.0.1, as the current
# user: host and client keys made here, sshd's and ssh's configuration in a temporary directory,
# ssh chosen through HALVANE_SSH (a wrapper that adds -F and logs its arguments), and the
# build's halvane-cli as the remote command through HALVANE_REMOTE_COMMAND, its stream
# filtered to the test program's own rows.
# Usage: run_sshd_test.sh TEST_PROGRAM HALVANE_CLI [gtest arguments...]
set -euo pipefail
program="$1"
cli="$(realpath "$2")"
shift 2

if [ ! -x /usr/sbin/sshd ] || ! command -v ssh >/dev/null || ! command -v ssh-keygen >/dev/null; then
  echo "openssh-server and openssh-client are not installed" >&2
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
ssh-keygen -q -t ed25519 -N '' -C halvane-test-host -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -C halvane-test-client -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
user="$(id -un)"
# Root's sshd wants its privilege separation directory.
if [ "$(id -u)" -eq 0 ]; then mkdir -p /run/sshd; fi

cat >"$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
StrictModes no
UsePAM no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
AllowUsers $user
CONFIG

cat >"$work/ssh_config" <<CONFIG
Host halvane-test
  HostName 127.0.0.1
  Port $port
  User $user
  IdentityFile $work/client_key
  IdentitiesOnly yes
  IdentityAgent none
  UserKnownHostsFile $work/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
CONFIG
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" >"$work/known_hosts"

: >"$work/ssh_calls"
cat >"$work/ssh" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$*" >>"$work/ssh_calls"
exec ssh -F "$work/ssh_config" "\$@"
WRAPPER
chmod +x "$work/ssh"

mkdir -p "$work/config"
# The stream carries the test program's rows alone: another program's hundred thousand
# connections on the machine (a load benchmark) would make every refresh of the stream over
# 100 MB, and the waits would measure the machine instead of the window.
HALVANE_SSH="$work/ssh" \
HALVANE_REMOTE_COMMAND="'$cli' --stream --interval 1 --filter proc:$(basename "$program")" \
HALVANE_TEST_DESTINATION=halvane-test \
HALVANE_TEST_SSHD_CONFIG="$work/sshd_config" \
HALVANE_TEST_SSHD_PID="$work/sshd.pid" \
HALVANE_TEST_SSH_CALLS="$work/ssh_calls" \
XDG_CONFIG_HOME="$work/config" \
  "$program" "$@"
