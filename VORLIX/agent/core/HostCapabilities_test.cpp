#include "agent/core/HostCapabilities.h"

#include <gtest/gtest.h>

#include "agent/core/NullPaneHost.h"

namespace vorlix {
namespace {

const std::string desktopOnHeadless =
    "Desktop automation (accessibility, AppleScript, app control, synthetic input, screen capture) is macOS-only "
    "and this session runs on a headless host. There is no macOS desktop to act on.";
const std::string browser = "The in-app browser isn't available on this host.";
const std::string appOnHeadless = "This tool needs the macOS app's own interface and this session runs on a headless host.";

TEST(HostCapabilities, RefusesWhatTheHostLacksWithItsSentence) {
  using enum ToolPlatform;
  const struct {
    const HostCapabilities& host;
    ToolPlatform platform;
    std::optional<std::string> refusal;
  } cases[] = {
      {HostCapabilities::macOSApp(), universal, std::nullopt},
      {HostCapabilities::macOSApp(), terminalPane, std::nullopt},
      {HostCapabilities::macOSApp(), macOSDesktop, std::nullopt},
      {HostCapabilities::macOSApp(), browserEngine, std::nullopt},
      {HostCapabilities::macOSApp(), macOSApp, std::nullopt},
      {HostCapabilities::headlessDaemon(), universal, std::nullopt},
      {HostCapabilities::headlessDaemon(), terminalPane, std::nullopt},
      {HostCapabilities::headlessDaemon(), browserEngine, browser},
      {HostCapabilities::headlessDaemon(), macOSDesktop, desktopOnHeadless},
      {HostCapabilities::headlessDaemon(), macOSApp, appOnHeadless},
      {HostCapabilities::headlessDaemonWithBrowser(), browserEngine, std::nullopt},
      {HostCapabilities::headlessDaemonWithBrowser(), macOSDesktop, desktopOnHeadless},
      {HostCapabilities::headlessDaemonWithBrowser(), macOSApp, appOnHeadless},
      {HostCapabilities::gtkApp(), macOSApp,
       "This tool needs the macOS app's own interface and this session runs the GTK app on Linux or Windows."},
      {HostCapabilities::gtkApp(), macOSDesktop,
       "Desktop automation (accessibility, AppleScript, app control, synthetic input, screen capture) is macOS-only "
       "and this session runs the GTK app on Linux or Windows. There is no macOS desktop to act on."},
      {HostCapabilities::gtkApp(), browserEngine, browser},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(row.host.refusal(row.platform), row.refusal) << rawValue(row.host.kind) << " " << rawValue(row.platform);
  }
}

TEST(HostCapabilities, AHostWithoutTheCorePlatformOffersNothing) {
  const HostCapabilities panesOnly{{ToolPlatform::terminalPane}, HostKind::gtkApp};
  EXPECT_EQ(panesOnly.refusal(ToolPlatform::universal), "This host offers no tools.");
  const HostCapabilities none{{}, HostKind::headlessDaemon};
  EXPECT_EQ(none.refusal(ToolPlatform::terminalPane), "This host has no terminal panes.");
}

TEST(HostCapabilities, EqualOnlyWithTheSamePlatformsAndKind) {
  const HostCapabilities allOnGtk{{allToolPlatforms.begin(), allToolPlatforms.end()}, HostKind::gtkApp};
  EXPECT_NE(allOnGtk, HostCapabilities::macOSApp());
  EXPECT_EQ(allOnGtk.platforms, HostCapabilities::macOSApp().platforms);
  EXPECT_NE(HostCapabilities::headlessDaemon(), HostCapabilities::gtkApp());
  EXPECT_EQ(HostCapabilities::headlessDaemon(), (HostCapabilities{{ToolPlatform::terminalPane, ToolPlatform::universal},
                                                                  HostKind::headlessDaemon}));
  EXPECT_EQ(&HostCapabilities::gtkApp(), &HostCapabilities::gtkApp());
}

TEST(HostCapabilities, DecodesOnlyTheCaseNames) {
  EXPECT_EQ(fromRawValue<ToolPlatform>("browserEngine"), ToolPlatform::browserEngine);
  EXPECT_EQ(fromRawValue<HostKind>("headlessDaemon"), HostKind::headlessDaemon);
  for (const char* unknown : {"", "browser", "BrowserEngine", "macosapp", "universal "}) {
    EXPECT_EQ(fromRawValue<ToolPlatform>(unknown), std::nullopt) << unknown;
  }
  for (const char* unknown : {"", "gtk", "GtkApp", "headless"}) {
    EXPECT_EQ(fromRawValue<HostKind>(unknown), std::nullopt) << unknown;
  }
  for (const ToolPlatform platform : allToolPlatforms) EXPECT_EQ(fromRawValue<ToolPlatform>(rawValue(platform)), platform);
}

// A pane that exists, so that the null host is seen not to find it.
class StandingPane final : public TerminalPane {
 public:
  UUID id() const override { return id_; }
  std::optional<std::string> pwd() const override { return "/"; }
  std::string title() const override { return "standing"; }
  bool isReadOnly() const override { return false; }
  bool acceptsInput() const override { return true; }
  std::optional<std::string> visibleContents() const override { return ""; }
  std::optional<std::string> screenContents() const override { return ""; }
  void typeText(const std::string&) override {}
  void send(const std::string&, bool) override {}
  void didDetach() override {}

 private:
  UUID id_;
};

TEST(NullPaneHost, FindsNoPaneAtAll) {
  const auto standing = std::make_shared<StandingPane>();
  NullPaneHost host;
  EXPECT_EQ(host.focusedPane(), nullptr);
  EXPECT_TRUE(host.allPanes().empty());
  for (const std::optional<std::string>& id :
       {std::optional<std::string>(standing->id().string()), std::optional<std::string>(""),
        std::optional<std::string>("not a uuid"), std::optional<std::string>()}) {
    EXPECT_EQ(host.pane(id), nullptr) << id.value_or("(none)");
  }
}

}  // namespace
}  // namespace vorlix
