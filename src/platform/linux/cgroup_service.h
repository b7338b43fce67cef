#pragma once
#include <string>
#include <string_view>

namespace halvane {

// What runs a process, from the text of /proc/PID/cgroup: its container ("docker 3f4e5a6b7c8d",
// "podman …", "containerd …": the runtime and the first 12 hex digits of the container's ID), its
// Flatpak or Snap app ("flatpak org.mozilla.firefox", "snap firefox"), or else the deepest
// systemd unit it belongs to ("ssh.service", a user's app scope inside user@1000.service, a login
// session's "session-2.scope"). The unified hierarchy's line ("0::/…") counts first, then the
// named systemd hierarchy's, then the first line with a path. Empty when nothing is known, or
// for garbage.
std::string ServiceOfCgroup(std::string_view cgroupText);

}  // namespace halvane
