#!/usr/bin/env bash
# The Windows installer under Wine: installs silently (/S) into the prefix's Program Files,
# checks the files, the Start-menu shortcut and the uninstall registration, runs the installed
# halvane-cli.exe (it prints its table and sentence). With the installed Halvane.exe running,
# installing again and uninstalling both fail with a status and change nothing. Then uninstalls
# silently and checks that the folder, the shortcut and the registration are gone. Runs where
# WINEPREFIX names a prepared prefix, a Wine server is up and DISPLAY names a display
# (scripts/test-windows.sh). Usage: check_windows_installer.sh SETUP.exe
set -euo pipefail
installer="$1"
install_dir="$WINEPREFIX/drive_c/Program Files/Halvane"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Halvane.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Halvane'
fail() {
  echo "check_windows_installer: $*" >&2
  exit 1
}

timeout 300 wine "$installer" /S
for file in Halvane.exe halvane-cli.exe halvane.ico uninstall.exe; do
  [ -f "$install_dir/$file" ] || fail "not installed: $file"
done
ls "$install_dir"/NetrovaHelp.* >/dev/null || fail "no help file installed"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
registration="$(wine reg query "$key" 2>/dev/null | tr -d '\r')"
for value in DisplayName DisplayIcon UninstallString Publisher DisplayVersion; do
  grep -q "$value" <<<"$registration" || fail "uninstall registration lacks $value"
done

listing="$(timeout 120 wine "$install_dir/halvane-cli.exe" 2>&1 | tr -d '\r')"
grep -q "当前有" <<<"$listing" || { echo "$listing"; fail "the installed halvane-cli.exe printed no list"; }
echo "installed halvane-cli.exe: $(grep "当前有" <<<"$listing")"

# The installed program running, and a moment later holding its single-instance mutex (see
# src/ui/win32/program_entry.cpp), which the installer and the uninstaller look for.
wine "$install_dir/Halvane.exe" >/dev/null 2>&1 &
halvane=$!
for _ in $(seq 300); do
  if timeout 20 wine cmd /c tasklist 2>/dev/null | tr -d '\r' | grep -qi '^Halvane.exe'; then
    break
  fi
  sleep 0.2
done
sleep 2
touch -d '2001-01-01' "$install_dir/Halvane.exe"
status=0
timeout 120 wine "$installer" /S || status=$?
[ "$status" -ne 0 ] || fail "installing over the running program ended with status 0"
[ "$(stat -c %Y "$install_dir/Halvane.exe")" = "$(date -d 2001-01-01 +%s)" ] ||
  fail "installing over the running program replaced Halvane.exe"
echo "installing over the running program: status $status"
# In place (_?=), the uninstaller's status is its own: the copy it otherwise runs from the
# temporary folder is not waited for.
status=0
timeout 120 wine "$install_dir/uninstall.exe" /S "_?=C:\\PROGRA~1\\Halvane" || status=$?
[ "$status" -ne 0 ] || fail "uninstalling the running program ended with status 0"
echo "uninstalling the running program: status $status"
timeout 120 wine "$install_dir/uninstall.exe" /S || true
sleep 3
[ -f "$install_dir/Halvane.exe" ] || fail "uninstalling removed the running program"
wine reg query "$key" >/dev/null 2>&1 ||
  fail "uninstalling the running program removed the uninstall registration"
kill "$halvane" 2>/dev/null || true
wait "$halvane" 2>/dev/null || true
for _ in $(seq 100); do
  timeout 20 wine cmd /c tasklist 2>/dev/null | tr -d '\r' | grep -qi '^Halvane.exe' || break
  sleep 0.2
done

# The uninstaller copies itself to the temporary folder and goes on from there.
timeout 120 wine "$install_dir/uninstall.exe" /S
for _ in $(seq 300); do
  [ -e "$install_dir" ] || break
  sleep 0.1
done
[ ! -e "$install_dir" ] || fail "the folder is left after uninstalling: $(ls "$install_dir")"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left after uninstalling"
if wine reg query "$key" >/dev/null 2>&1; then
  fail "the uninstall registration is left after uninstalling"
fi
echo "installer checks passed"
