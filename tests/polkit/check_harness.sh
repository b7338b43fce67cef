#!/usr/bin/env bash
# Checks with_polkit.sh itself, without the Halvane helper: a throwaway action
# org.halvane.helper whose program is /usr/bin/id must let pkexec run `id -u` as root (prints 0)
# under --rule allow, and must make pkexec fail (status 127) under --rule deny and --rule none.
# Usage (as root): tests/polkit/check_harness.sh [USER]   (default USER: nobody)
# Exit status: 0 all as expected, 1 not, 77 skipped (as with_polkit.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
user="${1:-nobody}"

work="$(mktemp -d /tmp/halvane-polkit-check.XXXXXX)"
trap 'rm -rf -- "$work"' EXIT
policy="$work/org.halvane.helper.policy"
sed -e 's|@HALVANE_HELPER_PATH@|/usr/bin/id|' \
  -- "$here/../../data/polkit/org.halvane.helper.policy.in" >"$policy"

failures=0
for rule in allow deny none; do
  started=$SECONDS
  status=0
  output="$("$here/with_polkit.sh" --policy "$policy" --rule "$rule" --user "$user" \
    --timeout 30 -- /usr/bin/pkexec /usr/bin/id -u 2>"$work/stderr")" || status=$?
  if ((status == 77)); then
    cat -- "$work/stderr" >&2
    exit 77
  fi
  if [[ "$rule" == allow ]]; then
    expected="status 0, output 0"
    [[ "$status" -eq 0 && "$output" == 0 ]] && verdict=ok || verdict=WRONG
  else
    expected="status 127"
    [[ "$status" -eq 127 ]] && verdict=ok || verdict=WRONG
  fi
  printf '%-5s %-5s status %s, output "%s" (expected %s), %s s\n' \
    "$rule" "$verdict" "$status" "$output" "$expected" "$((SECONDS - started))"
  if [[ "$verdict" != ok ]]; then
    failures=$((failures + 1))
    sed -e 's/^/    /' -- "$work/stderr"
  fi
done
((failures == 0))
