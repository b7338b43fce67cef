#!/usr/bin/env bash
# After the built program ran as root, no file of the build carries file capabilities or a
# set-user-ID / set-group-ID bit, and no script or install rule hands them out.
# Usage: no_privileged_files.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) when not root: only root could have set them.
set -euo pipefail
source_dir="$1"
build_dir="$2"
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: skipped"
  exit 77
fi
# Without a display the program prints the list through the console companion and ends.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$build_dir/bin/halvane" --csv >/dev/null

status=0
with_capabilities="$(getcap -r "$build_dir" 2>/dev/null || true)"
if [ -n "$with_capabilities" ]; then
  echo "files with capabilities:"
  echo "$with_capabilities"
  status=1
fi
with_set_id="$(find "$build_dir" -xdev -type f -perm /6000 -print)"
if [ -n "$with_set_id" ]; then
  echo "files with set-ID bits:"
  echo "$with_set_id"
  status=1
fi
# Nothing the build, the install or the package runs hands out rights: no setcap in a script
# or a maintainer script, no set-ID permissions in an install rule.
if grep -rn -e 'setcap' "$source_dir/scripts" "$source_dir/packaging" "$source_dir/cmake"; then
  echo "a script gives capabilities"
  status=1
fi
if grep -rn -E 'SETUID|SETGID' --include='CMakeLists.txt' --include='*.cmake' "$source_dir/src" \
  "$source_dir/cmake" "$source_dir/packaging" "$source_dir/CMakeLists.txt"; then
  echo "an install rule sets a set-ID bit"
  status=1
fi
exit "$status"
