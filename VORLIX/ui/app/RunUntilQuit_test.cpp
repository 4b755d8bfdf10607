#include "ui/app/RunUntilQuit.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <cstdlib>

#include "base/Defaults.h"
#include "base/testing/TemporaryFolder.h"
#include "ui/kit/QtMainQueue.h"

namespace {

// A change made as the application quits gets no turn of the event loop to
// be written on; quitting writes it.
TEST(RunUntilQuit, AChangeMadeWhileQuittingIsOnDiskOnceTheLoopHasEnded) {
  const vorlix::testing::TemporaryFolder config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  vorlix::ui::QtMainQueue queue;
  const QMetaObject::Connection saving = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
    vorlix::Defaults::standard().set("QuitWrites", vorlix::DefaultsValue(true));
  });
  queue.post([] { QCoreApplication::exit(3); });

  EXPECT_EQ(vorlix::ui::runUntilQuit(), 3);
  QObject::disconnect(saving);

  const vorlix::Defaults reread(config.path() / "vorlix");
  EXPECT_TRUE(reread.boolValue("QuitWrites"));
}

}  // namespace
