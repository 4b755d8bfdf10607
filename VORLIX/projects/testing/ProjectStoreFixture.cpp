/*
 * Feeds a project store from a test's own defaults and fakes, and reads back what it saved. A test
 * plants a list, makes the store, calls settle to drive the manual queue, then looks at stored()
 * or backups().
 */
#include "projects/testing/ProjectStoreFixture.h"

#include <utility>

#include "projects/ProjectModel.h"

namespace vorlix::testing {

namespace fs = std::filesystem;
using nlohmann::json;

void FakeThemes::setProjectTheme(std::optional<std::string> value) {
  // Recorded before the empty string becomes none: for "", handed gets "" while theme ends up
  // unset.
  handed.push_back(value);
  if (value && value->empty()) value.reset();
  theme = std::move(value);
}

json projectJSON(const UUID& id, std::string name, json extra) {
  json object = {{"id", id.string()}, {"name", std::move(name)}, {"hiddenFromRail", false}, {"isDefault", false}};
  // Fields in extra replace those set above, which is how the default project turns isDefault to
  // true.
  object.update(extra);
  return object;
}

json defaultProjectJSON() {
  return projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}});
}

std::vector<UUID> idsOf(const std::vector<TerminalProject>& list) {
  std::vector<UUID> ids;
  for (const TerminalProject& project : list) ids.push_back(project.id);
  return ids;
}

ProjectStore::Services ProjectStoreFixture::services() {
  // The store gets pointers into the fixture, so it must not outlive it.
  return {.defaults = &defaults,
          .environment = &environment,
          .queue = &windows.queue,
          .themes = &themes,
          .reloadConfig = [this] { ++reloads; },
          .recentFolders = &recentFolders};
}

void ProjectStoreFixture::settle(const ProjectStore& store) {
  // Detection has to finish before the clock moves, so that a save it asks for falls due within
  // persistDelay. A failed ASSERT leaves only settle, not the calling test.
  ASSERT_TRUE(windows.queue.runUntil([&] { return store.kindDetection()->isDone(); }));
  windows.queue.advance(ProjectStore::persistDelay);
  ASSERT_FALSE(store.savePending());
}

void ProjectStoreFixture::plantRaw(std::string_view raw) {
  defaults.set(std::string(ProjectStore::projectsKey), DefaultsValue::Data(raw.begin(), raw.end()));
}

json ProjectStoreFixture::stored() const {
  const std::optional<DefaultsValue::Data> bytes = defaults.dataValue(ProjectStore::projectsKey);
  // Nothing stored gives a null value, while malformed bytes make parse throw.
  return bytes ? json::parse(bytes->begin(), bytes->end()) : json();
}

std::vector<fs::path> ProjectStoreFixture::backups() const {
  std::vector<fs::path> found;
  const fs::path folder = windows.folder.path() / "data" / "vorlix" / "backups";
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
  }
  return found;
}

}  // namespace vorlix::testing
