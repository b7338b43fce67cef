#!/usr/bin/env bash
# Builds Halvane and starts the window; where no display is available the program says so in
# one line and prints the list through the console companion instead. Arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$here/build"
"$here/scripts/setup.sh" "$build_dir"
cmake --build "$build_dir" -j"$(nproc)" --target halvane halvane-cli halvane-helper
# The programs hold no privileges: as any user but root they show that user's view, and ask
# polkit (through pkexec and halvane-helper) for the rest.
exec "$build_dir/bin/halvane" "$@"
