# Sourced by the window scripts: a private X server (Xvfb picks a free display) and a runtime
# folder in a temporary work folder, both gone when the script ends. Sets `work` and DISPLAY;
# the script's own clean-up goes in `cleanup_more`.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
work="$(mktemp -d)"
xvfb_pid=""
cleanup_more() { :; }
cleanup() {
  cleanup_more
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
