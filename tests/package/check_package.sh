#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made, then installs it on this machine,
# tries it and removes it again. Usage: check_package.sh PACKAGE.deb
#  - the desktop entry (desktop-file-validate) and the AppStream metadata (appstreamcli) as the
#    package holds them, and the package itself with lintian: no errors (warnings are printed);
#  - nothing in /usr/local, no set-ID bits, no file capabilities;
#  - installed with apt-get: /usr/bin/halvane-cli --csv lists a listener opened here on
#    127.0.0.1, and /usr/bin/halvane keeps running on Qt's offscreen platform;
#  - purged: no file of the package is left.
# Installs and purges the package "halvane" on this machine, as root (through sudo when not root).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi
deb="$(realpath "$1")"
package=halvane
work="$(mktemp -d)"
listener_pid=""
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
  [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check_package: $*" >&2
  exit 1
}

echo "== contents"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
dpkg-deb --extract "$deb" "$work/root"
if [ -e "$work/root/usr/local" ]; then
  fail "the package installs into /usr/local"
fi
with_set_id="$(find "$work/root" -type f -perm /6000 -print)"
[ -z "$with_set_id" ] || fail "files with set-ID bits: $with_set_id"

echo "== desktop entry and AppStream metadata"
desktop-file-validate "$work/root/usr/share/applications/org.halvane.Halvane.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.halvane.Halvane.metainfo.xml"

echo "== lintian"
lintian --fail-on error --display-level '>=warning' "$deb"

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install failed"; }
dpkg-query -L "$package" >"$work/files"
with_capabilities="$(xargs -d '\n' getcap <"$work/files" 2>/dev/null || true)"
[ -z "$with_capabilities" ] || fail "files with capabilities: $with_capabilities"
for program in /usr/bin/halvane /usr/bin/halvane-cli /usr/libexec/halvane/halvane-helper; do
  [ -x "$program" ] || fail "$program is not installed"
done

echo "== halvane-cli lists a listener on 127.0.0.1"
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(120)
' >"$work/port" &
listener_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port="$(cat "$work/port")"
/usr/bin/halvane-cli --csv >"$work/list.csv" 2>/dev/null
# Protocol,State,LocalIP,LocalPort,...: the state is in the window's language.
grep -qE "^TCP,[^,]*,127\.0\.0\.1,$port," "$work/list.csv" ||
  { head -n 5 "$work/list.csv"; fail "no listener on 127.0.0.1:$port in halvane-cli --csv"; }
echo "listed: 127.0.0.1:$port"

echo "== the window starts"
mkdir -m 700 "$work/runtime" "$work/home"
env XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  /usr/bin/halvane >"$work/window.log" 2>&1 &
window_pid=$!
sleep 2
kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log"; fail "/usr/bin/halvane ended"; }
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=""
echo "running after 2 s"

echo "== purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$package" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get purge failed"; }
# What is left must belong to another package (shared folders such as /usr/share/man/man1).
left=0
while IFS= read -r path; do
  if [ -e "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    echo "left after purge: $path"
    left=1
  fi
done <"$work/files"
[ "$left" -eq 0 ] || fail "files of the package remain"
echo "package checks passed"
