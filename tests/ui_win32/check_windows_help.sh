#!/usr/bin/env bash
# The compiled Windows help in both languages: several pages, each named in the contents and a
# window with contents and index panes, and text for Windows only (UAC, %APPDATA%, examples in
# double quotes), none of the Linux words. Usage: check_windows_help.sh CHMLS HELP_FOLDER
set -euo pipefail
chmls="$1"
folder="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_windows_help: $*" >&2
  exit 1
}
for help in NetrovaHelp NetrovaHelp.en; do
  chm="$folder/$help.chm"
  [ -f "$chm" ] || fail "no $chm"
  out="$work/$help"
  mkdir -p "$out"
  (cd "$out" && "$chmls" extractall "$chm" . >/dev/null)
  for part in "$help.hhc" "$help.hhk" "#WINDOWS" "#SYSTEM"; do
    [ -f "$out/$part" ] || fail "$help.chm has no $part"
  done
  pages=("$out"/*.html)
  [ "${#pages[@]}" -ge 5 ] || fail "$help.chm has only ${#pages[@]} pages"
  for page in "${pages[@]}"; do
    grep -q "\"$(basename "$page")\"" "$out/$help.hhc" ||
      fail "the contents of $help.chm do not name $(basename "$page")"
  done
  [ "$(grep -c '<LI>' "$out/$help.hhk")" -ge 10 ] || fail "the index of $help.chm is nearly empty"
  if grep -l -i -E 'polkit|pkexec|~/\.config|setcap|systemd|sudo |XDG_' "${pages[@]}"; then
    fail "$help.chm speaks of Linux"
  fi
  for word in UAC '%APPDATA%' '--filter "'; do
    grep -q -F -- "$word" "${pages[@]}" || fail "$help.chm never mentions $word"
  done
  if grep -q -F -- "--filter '" "${pages[@]}"; then
    fail "$help.chm has an example in single quotes, which cmd does not take"
  fi
done
echo "windows help checks passed"
