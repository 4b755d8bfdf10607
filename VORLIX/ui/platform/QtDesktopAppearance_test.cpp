/*
 * Checks which source decides the appearance: the portal's colour scheme when it states one, else
 * the window colour of the application palette. The portal is a fake on a private bus, so its
 * values come as messages and are waited for with becomes. Palette changes happen within the
 * process and are checked straight after they are made.
 */
#include "ui/platform/QtDesktopAppearance.h"

#include <gtest/gtest.h>

#include <QtDBus/QDBusConnection>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtTest/QTest>

#include "ui/platform/testing/FakeSettingsPortal.h"
#include "ui/platform/testing/PrivateSessionBus.h"

namespace {

using vorlix::Appearance;
using vorlix::ui::QtDesktopAppearance;
using vorlix::ui::testing::FakeSettingsPortal;
using vorlix::ui::testing::PrivateSessionBus;

// The application palette, light or dark, for one test.
class PaletteScope {
 public:
  PaletteScope() : before_(QGuiApplication::palette()) {}
  // The palette belongs to the whole application, so it is put back for the tests that follow.
  ~PaletteScope() { QGuiApplication::setPalette(before_); }

  static void windowColor(Qt::GlobalColor color) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, color);
    QGuiApplication::setPalette(palette);
  }

 private:
  QPalette before_;
};

// Runs the event loop until the appearance is the expected one, for five seconds at most.
bool becomes(const QtDesktopAppearance& appearance, Appearance expected) {
  return QTest::qWaitFor([&] { return appearance.effectiveAppearance().get() == expected; }, 5000);
}

TEST(QtDesktopAppearance, FollowsThePortalsSchemeAndThePaletteWhenItStatesNoPreference) {
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "read value in two variants" : "read value in one variant");
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    const PaletteScope palette;
    // Black alone would mean dark, so the light appearance expected first can only come from the
    // portal's scheme 2.
    PaletteScope::windowColor(Qt::black);
    FakeSettingsPortal portal(bus.connect(QStringLiteral("portal")), 2, nested);
    const QtDesktopAppearance appearance(bus.connect(QStringLiteral("application")));

    EXPECT_TRUE(becomes(appearance, Appearance::light)) << "the scheme read at start";
    portal.change(QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(becomes(appearance, Appearance::dark));
    portal.change(QStringLiteral("color-scheme"), 2);
    EXPECT_TRUE(becomes(appearance, Appearance::light));
    portal.change(QStringLiteral("color-scheme"), 0);
    EXPECT_TRUE(becomes(appearance, Appearance::dark)) << "no preference: the black window colour";
    // With scheme 0 still in force the palette decides, and the change must show as soon as
    // setPalette returns.
    PaletteScope::windowColor(Qt::white);
    EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
  }
}

TEST(QtDesktopAppearance, WithoutAPortalThePaletteDecidesAsItChanges) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  const PaletteScope palette;
  PaletteScope::windowColor(Qt::white);
  const QtDesktopAppearance appearance(bus.connect(QStringLiteral("application")));
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
  // Time for the unanswered read to fail.
  QTest::qWait(100);
  // Dark blue and light gray show that the colour's brightness is judged, not just pure black and
  // white.
  PaletteScope::windowColor(Qt::darkBlue);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::dark);
  PaletteScope::windowColor(Qt::lightGray);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
}

TEST(QtDesktopAppearance, IsTheInstalledServiceWhileItLives) {
  vorlix::DesktopAppearance* const before = vorlix::DesktopAppearance::installed();
  {
    // No connection of this name is registered, so the object gets an unconnected bus; it must
    // install itself all the same.
    const QtDesktopAppearance appearance(QDBusConnection(QStringLiteral("no bus")));
    EXPECT_EQ(vorlix::DesktopAppearance::installed(), &appearance);
  }
  EXPECT_EQ(vorlix::DesktopAppearance::installed(), before);
}

}  // namespace
