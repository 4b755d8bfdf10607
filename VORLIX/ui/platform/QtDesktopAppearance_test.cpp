#include "ui/platform/QtDesktopAppearance.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtTest/QTest>

#include "base/testing/TemporaryFolder.h"

namespace {

using vorlix::Appearance;
using vorlix::ui::QtDesktopAppearance;

const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings_interface = QStringLiteral("org.freedesktop.portal.Settings");

QDBusVariant wrapped(std::uint32_t scheme, bool twice) {
  const QDBusVariant once(QVariant::fromValue(scheme));
  return twice ? QDBusVariant(QVariant::fromValue(once)) : once;
}

// A session bus of the test's own, with no services to start.
class PrivateBus {
 public:
  PrivateBus() {
    vorlix::testing::writeFile(folder_.path() / "bus.conf", "<busconfig><type>session</type><listen>unix:path=" +
                                                                (folder_.path() / "bus").string() +
                                                                "</listen><auth>EXTERNAL</auth>"
                                                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                                                "</policy></busconfig>");
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                   QStringLiteral("--config-file=") + QString::fromStdString((folder_.path() / "bus.conf").string())});
    while (daemon_.waitForReadyRead(5000) && !daemon_.canReadLine()) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
  }

  bool running() const { return !address_.isEmpty(); }

  QDBusConnection connect(const QString& name) {
    names_.push_back(name);
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  vorlix::testing::TemporaryFolder folder_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

// The desktop's settings portal, as far as the colour scheme goes.
class FakeSettingsPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  FakeSettingsPortal(QDBusConnection bus, std::uint32_t scheme, bool nestsReadValue)
      : bus_(std::move(bus)), scheme_(scheme), nests_(nestsReadValue) {
    bus_.registerObject(portal_path, this, QDBusConnection::ExportAllSlots);
    bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
  }

  void change(const QString& key, std::uint32_t scheme) {
    QDBusMessage signal = QDBusMessage::createSignal(portal_path, settings_interface, QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << key << QVariant::fromValue(wrapped(scheme, false));
    bus_.send(signal);
  }

 public Q_SLOTS:
  QDBusVariant Read(const QString& group, const QString& key) {
    EXPECT_EQ(group.toStdString(), "org.freedesktop.appearance");
    EXPECT_EQ(key.toStdString(), "color-scheme");
    return wrapped(scheme_, nests_);
  }

 private:
  QDBusConnection bus_;
  std::uint32_t scheme_;
  bool nests_;
};

// The application palette, light or dark, for one test.
class PaletteScope {
 public:
  PaletteScope() : before_(QGuiApplication::palette()) {}
  ~PaletteScope() { QGuiApplication::setPalette(before_); }

  static void windowColor(Qt::GlobalColor color) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, color);
    QGuiApplication::setPalette(palette);
  }

 private:
  QPalette before_;
};

bool becomes(const QtDesktopAppearance& appearance, Appearance expected) {
  return QTest::qWaitFor([&] { return appearance.effectiveAppearance().get() == expected; }, 5000);
}

TEST(QtDesktopAppearance, FollowsThePortalsSchemeAndThePaletteWhenItStatesNoPreference) {
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "read value in two variants" : "read value in one variant");
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    const PaletteScope palette;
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
    PaletteScope::windowColor(Qt::white);
    EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
  }
}

TEST(QtDesktopAppearance, WithoutAPortalThePaletteDecidesAsItChanges) {
  PrivateBus bus;
  ASSERT_TRUE(bus.running());
  const PaletteScope palette;
  PaletteScope::windowColor(Qt::white);
  const QtDesktopAppearance appearance(bus.connect(QStringLiteral("application")));
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
  // Time for the unanswered read to fail.
  QTest::qWait(100);
  PaletteScope::windowColor(Qt::darkBlue);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::dark);
  PaletteScope::windowColor(Qt::lightGray);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
}

TEST(QtDesktopAppearance, IsTheInstalledServiceWhileItLives) {
  vorlix::DesktopAppearance* const before = vorlix::DesktopAppearance::installed();
  {
    const QtDesktopAppearance appearance(QDBusConnection(QStringLiteral("no bus")));
    EXPECT_EQ(vorlix::DesktopAppearance::installed(), &appearance);
  }
  EXPECT_EQ(vorlix::DesktopAppearance::installed(), before);
}

}  // namespace

#include "QtDesktopAppearance_test.moc"
