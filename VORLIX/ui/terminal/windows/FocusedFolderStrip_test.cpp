/*
 * Gives the strip paths without a target pane and reads the result through its accessors. The
 * branch comes from a small ProjectDirectory that knows a single project.
 */
#include "ui/terminal/windows/FocusedFolderStrip.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "terminal/windows/ProjectDirectory.h"

namespace vorlix::ui {
namespace {

class OneProject final : public ProjectDirectory {
 public:
  // Installed for as long as it lives. It must exist before setInputs, which hands the installed
  // directory to each new model.
  OneProject() { ProjectDirectory::install(this); }
  ~OneProject() override { ProjectDirectory::install(nullptr); }
  OneProject(const OneProject&) = delete;
  OneProject& operator=(const OneProject&) = delete;

  std::optional<UUID> currentProjectId() const override { return project.id; }
  std::optional<TerminalProject> currentProject() const override { return project; }
  std::optional<ProjectGitSnapshot> gitSnapshot(const UUID& id) const override {
    return id == project.id ? std::optional(snapshot) : std::nullopt;
  }

  TerminalProject project{.id = UUID(), .folderPath = "/w/app"};
  ProjectGitSnapshot snapshot{.branch = "main", .isDirty = true};
};

TEST(FocusedFolderStripView, ShowsTheFolderWithItsBranchAndNoControlsWithoutAPane) {
  const OneProject projects;
  FocusedFolderStrip strip;
  strip.resize(480, strip.sizeHint().height());
  strip.setInputs({});
  EXPECT_TRUE(strip.isHidden());

  strip.setInputs({.path = "/w/app/src"});
  EXPECT_FALSE(strip.isHidden());
  // The path lies inside /w/app, so the project's branch follows it, with a star because the
  // snapshot is dirty.
  EXPECT_EQ(strip.folderLabel().toolTip(), QStringLiteral("/w/app/src — main*"));
  EXPECT_EQ(strip.folderLabel().accessibleName(), QStringLiteral("Current folder"));
  EXPECT_TRUE(strip.paneMenuButton().isHidden());
  EXPECT_TRUE(strip.attachButton().isHidden());
  // A grab to look at: STRIP_SHOT names the file.
  if (const char* const shot = std::getenv("STRIP_SHOT")) strip.grab().save(QString::fromLocal8Bit(shot));

  // The project is still the current one, but this path is outside its folder, so the branch must
  // disappear from the tooltip.
  strip.setInputs({.path = "/elsewhere"});
  EXPECT_EQ(strip.folderLabel().toolTip(), QStringLiteral("/elsewhere"));
}

}  // namespace
}  // namespace vorlix::ui
