/*
 * Checks ServiceOfCgroup, which reads the text of a process's cgroup file and names the systemd
 * unit, container or sandboxed app the process runs in, or gives an empty string. Each case pairs
 * one such text with the expected name, and all cases run in one loop labelled by case name.
 */
#include "platform/linux/cgroup_service.h"

#include <gtest/gtest.h>

#include <string>

namespace halvane {
namespace {

struct CgroupCase {
  const char* name;
  std::string text;
  std::string service;
};

// A 64-digit hex container id; container results keep its first 12 digits, as in docker
// 3f4e5a6b7c8d.
const std::string kId = "3f4e5a6b7c8d9e0f1a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f7081";

TEST(CgroupServiceTest, NamesTheUnitContainerOrApp) {
  // The unified 0:: line wins over a cgroup-v1 name=systemd line even when it comes later. Without
  // a unified line, the name=systemd line is used over the other controllers. Bare slices, the
  // root, paths without a leading slash, control bytes and a six-digit id all give an empty name.
  const CgroupCase cases[] = {
      {"SystemService", "0::/system.slice/ssh.service\n", "ssh.service"},
      {"UserAppScope",
       "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-gnome-org.gnome.Terminal-2841.scope\n",
       "app-gnome-org.gnome.Terminal-2841.scope"},
      {"UserManagerItself", "0::/user.slice/user-1000.slice/user@1000.service/init.scope\n",
       "init.scope"},
      {"LoginSession", "0::/user.slice/user-1000.slice/session-2.scope\n", "session-2.scope"},
      {"DockerScope", "0::/system.slice/docker-" + kId + ".scope\n", "docker 3f4e5a6b7c8d"},
      {"DockerFolderV1", "12:pids:/docker/" + kId + "\n1:name=systemd:/docker/" + kId + "\n",
       "docker 3f4e5a6b7c8d"},
      {"Podman", "0::/machine.slice/libpod-" + kId + ".scope/container\n", "podman 3f4e5a6b7c8d"},
      {"Containerd",
       "0::/kubepods.slice/kubepods-besteffort.slice/cri-containerd-" + kId + ".scope\n",
       "containerd 3f4e5a6b7c8d"},
      {"KubepodsFolder", "0::/kubepods/besteffort/pod1234/" + kId + "\n",
       "containerd 3f4e5a6b7c8d"},
      {"Flatpak",
       "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-flatpak-org.mozilla.firefox-3512.scope\n",
       "flatpak org.mozilla.firefox"},
      {"Snap",
       "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "snap.firefox.firefox-6f0c1a2b-1234-4abc-9def-0123456789ab.scope\n",
       "snap firefox"},
      {"SystemdNamedHierarchyFirst",
       "11:memory:/user.slice\n1:name=systemd:/system.slice/cron.service\n", "cron.service"},
      {"UnifiedLineWins", "1:name=systemd:/system.slice/a.service\n0::/system.slice/b.service\n",
       "b.service"},
      {"RootCgroup", "0::/\n", ""},
      {"SliceOnly", "0::/system.slice\n", ""},
      {"Empty", "", ""},
      {"Garbage", "\x01\x02 no colons here\n::\n0:\n", ""},
      {"NotAPath", "0::system.slice/ssh.service\n", ""},
      {"ControlBytesInPath", std::string("0::/system.slice/a\x1b[31m.service\n"), ""},
      {"ShortHexIsNoContainer", "0::/docker/3f4e5a\n", ""},
  };
  for (const CgroupCase& c : cases)
    EXPECT_EQ(ServiceOfCgroup(c.text), c.service) << c.name;
}

}  // namespace
}  // namespace halvane
