#!/usr/bin/env bash
# Builds the Debian package of Halvane: build/package/halvane_VERSION_ARCH.deb (CPack's DEB
# generator, installed into /usr, dependencies from dpkg-shlibdeps). Uses the same build/
# directory as the run and test commands, configured for the prefix /usr, and builds only what
# the package holds. Prints the package's path. Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(realpath -m "${1:-$here/build}")"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

"$here/scripts/setup.sh" "$build_dir" -DCMAKE_INSTALL_PREFIX=/usr >&2
# A build directory made earlier for the default prefix is moved to /usr: the polkit action
# names the helper by its installed path.
cmake -S "$here" -B "$build_dir" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build_dir" -j"$jobs" --target halvane_installed >&2

package_dir="$build_dir/package"
rm -f "$package_dir"/*.deb
(cd "$build_dir" && cpack -G DEB --config CPackConfig.cmake >&2)
shopt -s nullglob
packages=("$package_dir"/*.deb)
if ((${#packages[@]} != 1)); then
  echo "package.sh: expected one package in $package_dir" >&2
  exit 1
fi
echo "${packages[0]}"
