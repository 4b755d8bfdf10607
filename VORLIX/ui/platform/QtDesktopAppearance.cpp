/*
 * Gathers the desktop's appearance from the application palette and three portal settings and
 * hands it to the DesktopAppearance base. The palette's window colour is read at the start and
 * again after each palette change, while the colour scheme goes straight to setColorScheme. The
 * two contrast settings are kept as optionals, and a report of either makes readContrast combine
 * both. The object installs itself at the end of its constructor and puts the previous service
 * back in its destructor.
 */
#include "ui/platform/QtDesktopAppearance.h"

#include <QtCore/QEvent>
#include <QtDBus/QDBusConnection>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include "ui/platform/PortalSetting.h"

namespace vorlix::ui {

namespace {

// Calls back after each change of the application's palette.
class PaletteWatch final : public QObject {
 public:
  explicit PaletteWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    // A filter on the application object also sees the events of other objects, hence the test of
    // the receiver in eventFilter. Qt drops the filter when this object is destroyed.
    QGuiApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QGuiApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) changed_();
    // False lets the event go on to its receiver.
    return false;
  }

 private:
  std::function<void()> changed_;
};

// A value that is no number states no preference.
DesktopColorScheme schemeOf(const QVariant& value) {
  bool number = false;
  const std::uint32_t scheme = value.toUInt(&number);
  return number ? desktopColorSchemeFromPortal(scheme) : DesktopColorScheme::noPreference;
}

}  // namespace

QtDesktopAppearance::QtDesktopAppearance() : QtDesktopAppearance(QDBusConnection::sessionBus()) {}

QtDesktopAppearance::QtDesktopAppearance(const QDBusConnection& bus) : previous_(DesktopAppearance::installed()) {
  // Read here as well because the watch tells only of later changes.
  readPalette();
  palette_watch_ = std::make_unique<PaletteWatch>([this] { readPalette(); });
  portal_ = std::make_unique<PortalSetting>(bus, QStringLiteral("org.freedesktop.appearance"),
                                            QStringLiteral("color-scheme"), "DesktopAppearance",
                                            [this](const QVariant& value) { setColorScheme(schemeOf(value)); });
  portal_contrast_ = std::make_unique<PortalSetting>(
      bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), "DesktopAppearance",
      [this](const QVariant& value) {
        bool number = false;
        const std::uint32_t contrast = value.toUInt(&number);
        // A value that is no number clears the one kept before, so an outdated contrast does not
        // stay in force.
        portal_contrast_value_ = number ? std::optional(contrast) : std::nullopt;
        readContrast();
      });
  gnome_contrast_ = std::make_unique<PortalSetting>(
      bus, QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"), "DesktopAppearance",
      [this](const QVariant& value) {
        // Only a real bool counts; toBool would accept numbers and strings too.
        gnome_contrast_value_ =
            value.metaType() == QMetaType::fromType<bool>() ? std::optional(value.toBool()) : std::nullopt;
        readContrast();
      });
  DesktopAppearance::install(this);
}

QtDesktopAppearance::~QtDesktopAppearance() { DesktopAppearance::install(previous_); }

void QtDesktopAppearance::readContrast() {
  setIncreaseContrast(increasesContrast(portal_contrast_value_, gnome_contrast_value_));
}

void QtDesktopAppearance::readPalette() {
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  setWindowColor(Rgba{window.redF(), window.greenF(), window.blueF(), window.alphaF()});
}

}  // namespace vorlix::ui
