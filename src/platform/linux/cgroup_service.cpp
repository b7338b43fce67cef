/*
 * Names what runs a process from its /proc/PID/cgroup text. ChosenPath picks one hierarchy's path,
 * and ServiceOfCgroup splits it into non-empty components and tries three readers in turn: a
 * container ID, then a Flatpak or Snap app, then the deepest systemd unit. The first non-empty
 * answer wins. The helpers work on views into the caller's text and copy only the result.
 */
#include "platform/linux/cgroup_service.h"

#include <algorithm>
#include <vector>

namespace halvane {
namespace {

constexpr std::size_t kShortIdLength = 12;
constexpr std::size_t kFullIdLength = 64;

// Always yields at least one part: an empty text gives one empty part, and "a//b" gives "a", ""
// and "b"; ServiceOfCgroup drops the empty ones.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
    if (end == std::string_view::npos)
      return parts;
    at = end + 1;
  }
}

// Only lowercase hex digits count, and an empty text passes; callers check the length first.
bool IsHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

std::string_view WithoutSuffix(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

// The cgroup path to read: the unified hierarchy's, then systemd's named one, then the first.
std::string_view ChosenPath(std::string_view text) {
  std::string_view unified;
  std::string_view named;
  std::string_view first;
  for (const std::string_view line : Split(text, '\n')) {
    // Each line is "id:controllers:path"; a line with fewer than two colons is skipped, and the
    // path keeps any later colons.
    const std::size_t colon1 = line.find(':');
    const std::size_t colon2 =
        colon1 == std::string_view::npos ? colon1 : line.find(':', colon1 + 1);
    if (colon2 == std::string_view::npos)
      continue;
    const std::string_view id = line.substr(0, colon1);
    const std::string_view controllers = line.substr(colon1 + 1, colon2 - colon1 - 1);
    const std::string_view path = line.substr(colon2 + 1);
    if (path.empty() || path.front() != '/')
      continue;
    // Only the first line of each kind is kept, so "0::/user.slice/x.scope" wins over a
    // "1:name=systemd:/…" line whichever comes first.
    if (id == "0" && controllers.empty() && unified.empty())
      unified = path;
    else if (controllers == "name=systemd" && named.empty())
      named = path;
    else if (first.empty())
      first = path;
  }
  if (!unified.empty())
    return unified;
  return named.empty() ? first : named;
}

// "docker-<id>.scope", "libpod-<id>.scope", "cri-containerd-<id>.scope", or a bare <id>
// component under a runtime's folder ("/docker/<id>", "/kubepods/…/<id>").
std::string ContainerOf(const std::vector<std::string_view>& parts) {
  struct Prefix {
    std::string_view prefix;
    std::string_view runtime;
  };
  constexpr Prefix kScopes[] = {{"docker-", "docker"},
                                {"libpod-", "podman"},
                                {"cri-containerd-", "containerd"},
                                {"crio-", "cri-o"}};
  std::string_view folderRuntime;
  for (const std::string_view part : parts) {
    for (const Prefix& scope : kScopes) {
      // For "docker-<64 hex>.scope" the prefix and ".scope" are cut off, leaving exactly 64 hex
      // digits; the runtime and the first 12 come back, as "docker 3f4e5a6b7c8d".
      const std::string_view id =
          WithoutSuffix(part.substr(std::min(part.size(), scope.prefix.size())), ".scope");
      if (part.starts_with(scope.prefix) && id.size() == kFullIdLength && IsHex(id))
        return std::string(scope.runtime) + " " + std::string(id.substr(0, kShortIdLength));
    }
    // A bare 64-digit ID counts only below an earlier "docker" or "kubepods…" component, since the
    // folder is recorded after this check.
    if (part.size() == kFullIdLength && IsHex(part) && !folderRuntime.empty())
      return std::string(folderRuntime) + " " + std::string(part.substr(0, kShortIdLength));
    if (part == "docker")
      folderRuntime = "docker";
    else if (part.starts_with("kubepods"))
      folderRuntime = "containerd";
  }
  return {};
}

// "app-flatpak-<app id>-<number>.scope" and "snap.<name>.<app>…" units.
std::string SandboxAppOf(const std::vector<std::string_view>& parts) {
  // Searched from the deepest component up, so the innermost app unit wins.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const std::string_view part = *it;
    if (part.starts_with("app-flatpak-") && part.ends_with(".scope")) {
      // 12 is the length of "app-flatpak-": "app-flatpak-org.x.App-1234.scope" leaves
      // "org.x.App-1234", and cutting at the last dash gives "flatpak org.x.App".
      std::string_view app = WithoutSuffix(part.substr(12), ".scope");
      const std::size_t dash = app.rfind('-');
      if (dash != std::string_view::npos && dash > 0)
        app = app.substr(0, dash);
      if (!app.empty())
        return "flatpak " + std::string(app);
    }
    if (part.starts_with("snap.") && (part.ends_with(".scope") || part.ends_with(".service"))) {
      // 5 is the length of "snap.": "snap.firefox.firefox-1a2b.scope" gives "snap firefox", the
      // text up to the next dot.
      const std::string_view rest = part.substr(5);
      const std::string_view name = rest.substr(0, rest.find('.'));
      if (!name.empty())
        return "snap " + std::string(name);
    }
  }
  return {};
}

std::string DeepestUnitOf(const std::vector<std::string_view>& parts) {
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (it->ends_with(".service") || it->ends_with(".scope"))
      return std::string(*it);
  }
  return {};
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      return false;
  }
  return true;
}

}  // namespace

std::string ServiceOfCgroup(std::string_view cgroupText) {
  const std::string_view path = ChosenPath(cgroupText);
  // A path holding a control byte or DEL is treated as garbage and gives an empty result.
  if (path.empty() || !Printable(path))
    return {};
  std::vector<std::string_view> parts;
  // ChosenPath returns only paths that start with '/', so skipping one byte removes that slash.
  for (const std::string_view part : Split(path.substr(1), '/')) {
    if (!part.empty())
      parts.push_back(part);
  }
  if (std::string container = ContainerOf(parts); !container.empty())
    return container;
  if (std::string app = SandboxAppOf(parts); !app.empty())
    return app;
  return DeepestUnitOf(parts);
}

}  // namespace halvane
