/*
 * Runs the accessibility settings against a fake settings portal on a private bus, so the desktop
 * of the machine has no say. The portal and the settings each get their own connection, and values
 * travel between them as messages. The checks therefore wait in the event loop rather than read
 * the result at once.
 */
#include "ui/platform/QtAccessibilitySettings.h"

#include <gtest/gtest.h>

#include <QtDBus/QDBusConnection>
#include <QtTest/QTest>

#include "ui/platform/testing/FakeSettingsPortal.h"
#include "ui/platform/testing/PrivateSessionBus.h"

namespace {

using vorlix::ui::QtAccessibilitySettings;
using vorlix::ui::testing::FakeSettingsPortal;
using vorlix::ui::testing::PrivateSessionBus;

const QString gnome = QStringLiteral("org.gnome.desktop.interface");
const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString animations = QStringLiteral("enable-animations");
const QString factor = QStringLiteral("AnimationDurationFactor");

// Runs the event loop until the state is as asked, for five seconds at most. A state that already
// holds passes at once, so each step in the tests flips the one before it.
bool becomes(const QtAccessibilitySettings& settings, bool reduced) {
  return QTest::qWaitFor([&] { return settings.reduceMotion().get() == reduced; }, 5000);
}

TEST(QtAccessibilitySettings, ReducesMotionWhileEitherDesktopSwitchesAnimationsOff) {
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "read value in two variants" : "read value in one variant");
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.running());
    FakeSettingsPortal portal(bus.connect(QStringLiteral("portal")), 0, nested);
    // Set before the settings are made, so the value can be found by the first read.
    portal.set(gnome, animations, false);
    const QtAccessibilitySettings settings(bus.connect(QStringLiteral("application")));

    EXPECT_TRUE(becomes(settings, true)) << "GNOME's setting read at start";
    portal.set(gnome, animations, true);
    EXPECT_TRUE(becomes(settings, false));
    // GNOME's flag is true by now, so the factor alone has to reduce motion.
    portal.set(kde, factor, 0.0);
    EXPECT_TRUE(becomes(settings, true)) << "KDE's factor at 0";
    // A factor of 0.5 shortens animations without switching them off.
    portal.set(kde, factor, 0.5);
    EXPECT_TRUE(becomes(settings, false));
    portal.set(gnome, QStringLiteral("other-key"), false);
    // Nothing should change here, so there is no state to wait for; the pause gives a wrongly
    // accepted signal time to arrive.
    QTest::qWait(50);
    EXPECT_FALSE(settings.reduceMotion().get()) << "another setting of the group";
  }
}

TEST(QtAccessibilitySettings, KdesFactorReadAtStart) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  FakeSettingsPortal portal(bus.connect(QStringLiteral("portal")), 0, false);
  portal.set(kde, factor, 0.0);
  const QtAccessibilitySettings settings(bus.connect(QStringLiteral("application")));
  EXPECT_TRUE(becomes(settings, true));
}

TEST(QtAccessibilitySettings, WithoutAPortalMotionIsNotReducedAndTheServiceIsInstalledWhileItLives) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  vorlix::AccessibilitySettings* const before = vorlix::AccessibilitySettings::installed();
  {
    const QtAccessibilitySettings settings(bus.connect(QStringLiteral("application")));
    EXPECT_EQ(vorlix::AccessibilitySettings::installed(), &settings);
    // Time for the unanswered reads to fail.
    QTest::qWait(100);
    EXPECT_FALSE(settings.reduceMotion().get());
  }
  EXPECT_EQ(vorlix::AccessibilitySettings::installed(), before);
}

}  // namespace
