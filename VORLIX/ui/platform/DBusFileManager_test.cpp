/*
 * Runs DBusFileManager on a private session bus, with the application and the service on separate
 * connections, so the desktop's real file manager plays no part. The cases cover a service that
 * records its calls, no service, and a name whose owner does not answer ShowItems.
 */
#include "ui/platform/DBusFileManager.h"

#include <gtest/gtest.h>

#include "ui/platform/testing/FakeFileManager.h"
#include "ui/platform/testing/PrivateSessionBus.h"

namespace {

using vorlix::ui::DBusFileManager;
using vorlix::ui::testing::FakeFileManager;
using vorlix::ui::testing::PrivateSessionBus;

TEST(DBusFileManager, ShowsEveryItemInOneRequest) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  FakeFileManager service(bus.connect(QStringLiteral("service")));
  DBusFileManager manager(bus.connect(QStringLiteral("application")));

  EXPECT_TRUE(
      manager.showItems({"file:///home/u/.local/state/vorlix/logs", "file:///home/u/.local/state/nimbrel/crash"}));

  // front() needs an element, so any other count has to stop the test here.
  ASSERT_EQ(service.calls().size(), 1u);
  EXPECT_EQ(service.calls().front(), (std::vector<std::string>{"file:///home/u/.local/state/vorlix/logs",
                                                               "file:///home/u/.local/state/nimbrel/crash"}));
}

TEST(DBusFileManager, AnswersFalseWhenNoFileManagerOffersIt) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  DBusFileManager manager(bus.connect(QStringLiteral("application")));

  // With nobody owning the name, offered() is expected to end showItems before a request is made.
  EXPECT_FALSE(manager.showItems({"file:///tmp"}));
}

// The name is taken, but nothing there answers the call.
TEST(DBusFileManager, AnswersFalseWhenTheServiceFailsTheRequest) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  QDBusConnection squatter = bus.connect(QStringLiteral("squatter"));
  // Owning the name is enough for offered(), so the request really goes out; with no object at the
  // path it comes back as a D-Bus error, which showItems turns into false.
  ASSERT_TRUE(squatter.registerService(QStringLiteral("org.freedesktop.FileManager1")));
  DBusFileManager manager(bus.connect(QStringLiteral("application")));

  EXPECT_FALSE(manager.showItems({"file:///tmp"}));
}

}  // namespace
