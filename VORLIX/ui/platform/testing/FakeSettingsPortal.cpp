#include "ui/platform/testing/FakeSettingsPortal.h"

#include <QtDBus/QDBusMessage>

namespace vorlix::ui::testing {

namespace {

const QString fake_portal_path = QStringLiteral("/org/freedesktop/portal/desktop");

QDBusVariant schemeVariant(std::uint32_t scheme, bool twice) {
  const QDBusVariant once(QVariant::fromValue(scheme));
  return twice ? QDBusVariant(QVariant::fromValue(once)) : once;
}

}  // namespace

FakeSettingsPortal::FakeSettingsPortal(QDBusConnection bus, std::uint32_t scheme, bool readNestsValue)
    : bus_(std::move(bus)), scheme_(scheme), nests_(readNestsValue) {
  bus_.registerObject(fake_portal_path, this, QDBusConnection::ExportAllSlots);
  bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void FakeSettingsPortal::change(const QString& key, std::uint32_t scheme) {
  QDBusMessage signal = QDBusMessage::createSignal(fake_portal_path, QStringLiteral("org.freedesktop.portal.Settings"),
                                                   QStringLiteral("SettingChanged"));
  signal << QStringLiteral("org.freedesktop.appearance") << key << QVariant::fromValue(schemeVariant(scheme, false));
  bus_.send(signal);
}

QDBusVariant FakeSettingsPortal::Read(const QString& group, const QString& key) {
  if (group != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme")) {
    return QDBusVariant(QVariant::fromValue(0u));
  }
  return schemeVariant(scheme_, nests_);
}

}  // namespace vorlix::ui::testing

#include "moc_FakeSettingsPortal.cpp"
