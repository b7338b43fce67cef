#!/usr/bin/env bash
# Checks the events service with systemd-analyze verify, its ExecStart pointed at the built
# halvane-cli. Skipped (77) where systemd-analyze is missing.
# Usage: verify_events_unit.sh UNIT_TEMPLATE HALVANE_CLI
set -euo pipefail
if [ "$#" -ne 2 ]; then
  echo "usage: $0 UNIT_TEMPLATE HALVANE_CLI" >&2
  exit 2
fi
template="$1"
cli="$2"
if ! command -v systemd-analyze >/dev/null; then
  echo "systemd-analyze not found: skipped" >&2
  exit 77
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/halvane-unit.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
unit="$(cat -- "$template")"
printf '%s\n' "${unit//@HALVANE_CLI_PATH@/$cli}" > "$work/halvane-events.service"
grep -q -- "^ExecStart=$cli --watch 10 --events\$" "$work/halvane-events.service"
# Every warning fails the check: verify prints them on standard error.
output="$(systemd-analyze verify --man=no -- "$work/halvane-events.service" 2>&1)" || {
  printf '%s\n' "$output" >&2
  exit 1
}
if [ -n "$output" ]; then
  printf '%s\n' "$output" >&2
  exit 1
fi
echo "halvane-events.service verified"
