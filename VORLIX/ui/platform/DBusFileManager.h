#pragma once

// The desktop's file manager through its freedesktop D-Bus interface: one
// ShowItems request on the session bus with every URI. Without a service
// that offers it (none running, none to start) the answer is false, so the
// caller can fall back to opening the folder. Main thread.

#include <QtDBus/QDBusConnection>

#include "platform/FileManager.h"

namespace vorlix::ui {

class DBusFileManager final : public FileManager {
 public:
  DBusFileManager();
  explicit DBusFileManager(const QDBusConnection& bus);

  bool showItems(const std::vector<std::string>& uris) override;

 private:
  bool offered() const;

  QDBusConnection bus_;
};

}  // namespace vorlix::ui
