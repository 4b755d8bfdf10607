#pragma once

// Work that must be done before the machine sleeps: logind holds the sleep
// back while the application keeps a delay inhibitor, announces the sleep
// with PrepareForSleep, and goes on once the inhibitor is let go. The work
// runs then, the inhibitor is let go, and a new one is taken on waking.
// Without logind nothing runs.

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <functional>

class QDBusPendingCallWatcher;

namespace vorlix::ui {

class SleepInhibitor final : public QObject {
  Q_OBJECT

 public:
  SleepInhibitor(const QDBusConnection& bus, std::function<void()> beforeSleep);
  ~SleepInhibitor() override;

  // Whether an inhibitor is held now.
  bool holding() const { return inhibitor_.isValid(); }

 private Q_SLOTS:
  void prepareForSleep(bool sleeping);

 private:
  void inhibit();
  void inhibited(QDBusPendingCallWatcher* call);

  QDBusConnection bus_;
  std::function<void()> before_sleep_;
  QDBusUnixFileDescriptor inhibitor_;
  // A reply that comes once the sleep began is let go at once.
  bool sleeping_ = false;
};

}  // namespace vorlix::ui
