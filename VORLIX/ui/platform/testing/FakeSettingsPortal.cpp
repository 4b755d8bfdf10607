/*
 * Keeps settings in a map keyed by group and key, answers Read from it, and announces each change
 * with a signal. Whether Read wraps its value once or twice is fixed at construction, so tests can
 * cover both shapes of answer.
 */
#include "ui/platform/testing/FakeSettingsPortal.h"

#include <QtDBus/QDBusMessage>

namespace vorlix::ui::testing {

namespace {

const QString fake_portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString fake_appearance_group = QStringLiteral("org.freedesktop.appearance");

QDBusVariant settingVariant(const QVariant& value, bool twice) {
  const QDBusVariant once(value);
  return twice ? QDBusVariant(QVariant::fromValue(once)) : once;
}

}  // namespace

FakeSettingsPortal::FakeSettingsPortal(QDBusConnection bus, std::uint32_t scheme, bool readNestsValue)
    : bus_(std::move(bus)), nests_(readNestsValue) {
  settings_[{fake_appearance_group, QStringLiteral("color-scheme")}] = QVariant::fromValue(scheme);
  bus_.registerObject(fake_portal_path, this, QDBusConnection::ExportAllSlots);
  bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void FakeSettingsPortal::change(const QString& key, std::uint32_t scheme) {
  set(fake_appearance_group, key, QVariant::fromValue(scheme));
}

void FakeSettingsPortal::set(const QString& group, const QString& key, const QVariant& value) {
  // Stored before the signal goes out, so a client that answers the signal with a Read gets the
  // new value.
  settings_[{group, key}] = value;
  QDBusMessage signal = QDBusMessage::createSignal(fake_portal_path, QStringLiteral("org.freedesktop.portal.Settings"),
                                                   QStringLiteral("SettingChanged"));
  // The signal's value is wrapped once whatever `nests_` says; a bare value would go out under its
  // own type instead of as a variant.
  signal << group << key << QVariant::fromValue(settingVariant(value, false));
  bus_.send(signal);
}

QDBusVariant FakeSettingsPortal::Read(const QString& group, const QString& key) {
  const auto setting = settings_.find({group, key});
  if (setting == settings_.end()) {
    // The error takes the place of the normal reply, so the empty value returned next is not sent.
    sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
    return {};
  }
  return settingVariant(setting->second, nests_);
}

}  // namespace vorlix::ui::testing

#include "moc_FakeSettingsPortal.cpp"
