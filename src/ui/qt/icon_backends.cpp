/*
 * Turns program paths into icon pixmaps in two steps. DesktopSystemIcons picks an icon name for
 * each path, caching by path, and IconNameRegistry gives each distinct name a stable index.
 * PixmapImageStore later turns an index back into its name and renders it at 16 or 32 layout
 * pixels for its pixel ratio, using a drawn picture where the theme has none. Both classes hold
 * the registry by reference, so it must outlive them.
 */
#include "ui/qt/icon_backends.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "ui/qt/glyphs.h"
#include "ui/qt/window_style.h"

namespace halvane {

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

// A leading slash marks an absolute image file; any other name is looked up in the icon theme.
bool IsImageFile(const std::string& iconName) {
  return !iconName.empty() && iconName.front() == '/';
}

QIcon IconNamed(const std::string& iconName) {
  if (IsImageFile(iconName))
    return QIcon(ToQString(iconName));
  return QIcon::fromTheme(ToQString(iconName));
}

}  // namespace

int IconNameRegistry::IndexOf(const std::string& iconName) {
  // try_emplace inserts only for a new name, giving it the next index; a repeated name returns its
  // first index. For example, a, b, a gives 0, 1, 0.
  const auto [it, inserted] = indexes_.try_emplace(iconName, static_cast<int>(names_.size()));
  if (inserted)
    names_.push_back(iconName);
  return it->second;
}

const std::string* IconNameRegistry::NameAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= names_.size())
    return nullptr;
  return &names_[static_cast<std::size_t>(index)];
}

DesktopSystemIcons::DesktopSystemIcons(IconNameRegistry& registry, DesktopIconIndex launchers)
    : registry_(registry), launchers_(std::move(launchers)) {}

int DesktopSystemIcons::SystemIconIndex(const std::string& path) {
  const auto cached = byPath_.find(path);
  if (cached != byPath_.end())
    return cached->second;
  const int index = registry_.IndexOf(IconNameFor(path));
  byPath_.emplace(path, index);
  return index;
}

std::string DesktopSystemIcons::IconNameFor(const std::string& path) const {
  const std::string entryIcon = launchers_.IconFor(path);
  // An image file must exist on disk, and a theme name must be non-empty and known to the theme.
  // In all other cases the executable icon is used.
  if (IsImageFile(entryIcon) ? QFileInfo::exists(ToQString(entryIcon))
                             : !entryIcon.empty() && QIcon::hasThemeIcon(ToQString(entryIcon)))
    return entryIcon;
  return kExecutableIcon;
}

PixmapImageStore::PixmapImageStore(const IconNameRegistry& registry, qreal pixelRatio)
    : registry_(registry), pixelRatio_(pixelRatio > 0 ? pixelRatio : ScreenPixelRatio()) {}

int PixmapImageStore::AddSystemIcon(int systemIndex, bool smallSystemList) {
  const std::string* name = registry_.NameAt(systemIndex);
  if (name == nullptr)
    return -1;
  const int size = smallSystemList ? 16 : 32;
  const QIcon icon = IconNamed(*name);
  // The theme's larger sizes, drawn for the screen's pixels.
  QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size), pixelRatio_);
  // When the theme gives nothing, the generic program picture is drawn. A pixmap of another layout
  // size is scaled to fit, keeping its aspect ratio, and tagged with the ratio so it lays out at
  // `size`.
  if (pixmap.isNull()) {
    pixmap = GenericProgramPicture(size, pixelRatio_);
  } else if (pixmap.deviceIndependentSize() != QSizeF(size, size)) {
    const int pixels = qRound(size * pixelRatio_);
    pixmap = pixmap.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(pixelRatio_);
  }
  images_.push_back(pixmap);
  // Each call appends a new image, even for a name added before; the index returned is its
  // position in images_.
  return static_cast<int>(images_.size()) - 1;
}

QPixmap PixmapImageStore::Pixmap(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= images_.size())
    return {};
  return images_[static_cast<std::size_t>(index)];
}

void UseFallbackIconTheme() {
  // Only an empty theme or hicolor is replaced; a theme the desktop chose stays.
  if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
    return;
  for (const QString& base : QIcon::themeSearchPaths()) {
    if (QDir(base + QStringLiteral("/Adwaita")).exists()) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      return;
    }
  }
}

}  // namespace halvane
