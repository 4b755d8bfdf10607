/*
 * Pins the JSON form of the project records, and then the rules of `ProjectModel` for the active
 * workspace, the proposed address and the default project. The coding tests start from the
 * smallest valid object, change a key and decode the result, or encode a record and look at the
 * keys written. Decoding goes through JSON text and the coder, not straight from one object to
 * another. Most checks sit in tables whose first column names the row in a failure.
 */
#include "projects/ProjectCoding.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/JSONCoder.h"
#include "projects/ProjectModel.h"

namespace vorlix {
namespace {

using nlohmann::json;

constexpr JSONDecoder decoder{};
constexpr JSONEncoder encoder{};

const std::string projectId = "0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6";

// The smallest object that decodes. The rows below add, replace or remove one key of it, so a
// refusal can be put down to that key.
json fourKeys() { return {{"id", projectId}, {"name", "App"}, {"hiddenFromRail", false}, {"isDefault", false}}; }

json workspaceObject() {
  return {{"id", "11111111-2222-4333-8444-555555555555"},
          {"name", "main"},
          {"folderPath", "/src/app"},
          {"isPrimary", true},
          {"createdAt", 700000000.5}};
}

// Writes the object out as text first, so the decoder starts from what a stored file would hold. A
// refused record comes back as an `Expected` without a value, not as an exception.
Expected<TerminalProject> decoded(const json& object) { return decoder.decode<TerminalProject>(object.dump()); }

std::vector<std::string> keysOf(const json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(ProjectCoding, RequiredAndOptionalKeys) {
  // Adds the key, or replaces it when it is one of the four.
  const auto with = [](std::string key, json value) {
    json object = fourKeys();
    object[key] = std::move(value);
    return object;
  };
  // Gives the smallest object with one of its keys taken away.
  const auto without = [](std::string key) {
    json object = fourKeys();
    object.erase(key);
    return object;
  };
  // The lambda is called on the spot, so the changed copy can be a constant used in the table
  // below.
  const json workspaceWithoutDate = [] {
    json workspace = workspaceObject();
    workspace.erase("createdAt");
    return workspace;
  }();
  // Each row decodes or fails as a whole. Types are strict, so 0 is no boolean and "13" no number,
  // while null and unknown keys do no harm. `json::array` spells out the lists of one, because
  // plain braces around a single JSON value can be taken as a copy of it.
  const struct {
    std::string what;
    json object;
    bool decodes;
  } cases[] = {
      {"the four keys", fourKeys(), true},
      {"without isDefault", without("isDefault"), false},
      {"without hiddenFromRail", without("hiddenFromRail"), false},
      {"without name", without("name"), false},
      {"an id that is no UUID", with("id", "project-1"), false},
      {"a lower-case id", with("id", "0f3c2a4e-1b2d-4c5e-8f90-a1b2c3d4e5f6"), true},
      {"isDefault as a number", with("isDefault", 0), false},
      {"a kind's raw value", with("detectedKind", "node"), true},
      {"a kind capitalised otherwise", with("detectedKind", "Node"), false},
      {"reactNative", with("detectedKind", "reactNative"), true},
      {"fontSize as text", with("fontSize", "13"), false},
      {"fontSize as a boolean", with("fontSize", true), false},
      {"null for an optional", with("theme", nullptr), true},
      {"a key that is no field", with("pinned", true), true},
      {"an overlay of strings", with("envOverlay", {{"A", "1"}}), true},
      {"an overlay holding a number", with("envOverlay", {{"A", 1}}), false},
      {"a workspace", with("workspaces", json::array({workspaceObject()})), true},
      {"a workspace without createdAt", with("workspaces", json::array({workspaceWithoutDate})), false},
      {"a run action", with("runActions", json::array({{{"id", projectId}, {"name", "Build"}, {"command", "make"},
                                                        {"sendReturn", true}}})),
       true},
      {"a run action without sendReturn",
       with("runActions", json::array({{{"id", projectId}, {"name", "Build"}, {"command", "make"}}})), false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(decoded(row.object).has_value(), row.decodes) << row.what;
  }
}

TEST(ProjectCoding, TheFourKeyProjectLacksNothingElseAndEncodesTheFourKeysAlone) {
  const Expected<TerminalProject> project = decoded(fourKeys());
  ASSERT_TRUE(project);
  // Sets only the id and the name and leaves the rest at its defaults, so the equality below shows
  // that an absent key leaves its field at the default.
  TerminalProject expected{.id = *UUID::fromString(projectId), .name = "App"};
  EXPECT_EQ(*project, expected);
  // Converts directly, without the coder, and compares without order, since the order of keys
  // carries no meaning.
  EXPECT_THAT(keysOf(json(*project)),
              ::testing::UnorderedElementsAre("id", "name", "hiddenFromRail", "isDefault"));
}

TEST(ProjectCoding, AWholeNumberFontSizeReadsAsADouble) {
  json object = fourKeys();
  // Written out as 13, without a decimal point, so it is read back as an integer and has to be
  // widened.
  object["fontSize"] = 13;
  EXPECT_EQ(decoded(object)->fontSize, 13.0);
}

TEST(ProjectCoding, EveryFieldRoundTripsAndIdsAreWrittenUpperCase) {
  // Both ids are given in lower case here, so the upper-case text expected below can only come
  // from the writing.
  const UUID workspace = *UUID::fromString("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
  // Sets every optional field, so one forgotten in either direction shows up as a wrong number of
  // keys or as an unequal record. The fractions .25 and .5 have exact binary forms, which lets the
  // numbers be compared for equality.
  const TerminalProject full{
      .id = *UUID::fromString("0f3c2a4e-1b2d-4c5e-8f90-a1b2c3d4e5f6"),
      .name = "Full",
      .folderPath = "/src/full",
      .iconPath = "/icons/full.png",
      .colorHex = "#FF8800",
      .emoji = "🚀",
      .defaultShell = "/bin/zsh",
      .lastUsedShell = "/bin/bash",
      .startupCommand = "make watch",
      .envFilePath = "~/.env",
      .envOverlay = std::map<std::string, std::string>{{"A", "1"}, {"B", "2"}},
      .theme = "Dracula",
      .fontSize = 14.5,
      .aliasSlug = "full",
      .workspaces = std::vector<ProjectWorkspace>{{.id = workspace,
                                                   .name = "feature",
                                                   .folderPath = "/src/full-feature",
                                                   .branch = "feature",
                                                   .isPrimary = false,
                                                   .createdAt = Date::fromSecondsSinceReferenceDate(700000000.25),
                                                   .prNumber = 42,
                                                   .prURL = "https://example.com/pr/42",
                                                   .prState = "open"}},
      .activeWorkspaceId = workspace,
      .workspacesFolder = "/src/worktrees",
      .workspaceEnvCopyGlobs = std::vector<std::string>{".env*"},
      .hiddenFromRail = true,
      .isDefault = false,
      .browserDefaultURL = "http://localhost:3000",
      .browserAdditionalURLs = std::vector<std::string>{"http://localhost:6006"},
      .detectedKind = ProjectKind::node,
      .runActions = std::vector<RunAction>{{UUID(), "Build", "make", "hammer", true}},
      .xcodeScheme = "App",
      .xcodeConfiguration = "Debug",
      .xcodeDestination = "platform=macOS",
  };
  const Expected<std::string> bytes = encoder.encode(full);
  ASSERT_TRUE(bytes);
  const json object = json::parse(*bytes);
  // The four required keys and the 23 optional ones. A new field changes this number, and should
  // be set in `full` as well.
  EXPECT_EQ(object.size(), 27u);
  EXPECT_EQ(object["id"], "0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6");
  EXPECT_EQ(object["activeWorkspaceId"], "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
  // The platform's default coder counts seconds from 2001.
  EXPECT_EQ(object["workspaces"][0]["createdAt"], 700000000.25);
  EXPECT_EQ(decoder.decode<TerminalProject>(*bytes), full);
}

TEST(ProjectCoding, EqualityKeepsListOrderButNotTheOrderAMapWasFilled) {
  TerminalProject a{.id = UUID(), .name = "A"};
  // A copy, so the id and the name agree and only the fields filled below can make the two differ.
  TerminalProject b = a;
  a.browserAdditionalURLs = std::vector<std::string>{"http://a", "http://b"};
  b.browserAdditionalURLs = std::vector<std::string>{"http://b", "http://a"};
  EXPECT_NE(a, b);
  a.browserAdditionalURLs = b.browserAdditionalURLs;
  // Puts an empty map into the optional, which must hold one before entries can be added.
  a.envOverlay.emplace();
  a.envOverlay->emplace("X", "1");
  a.envOverlay->emplace("Y", "2");
  b.envOverlay.emplace();
  b.envOverlay->emplace("Y", "2");
  b.envOverlay->emplace("X", "1");
  // A `std::map` keeps its entries sorted by key, so X then Y and Y then X give the same map.
  EXPECT_EQ(a, b);
}

TEST(ProjectModel, TheActiveWorkspace) {
  // The workspaces share name and folder, so the id alone tells them apart in the results.
  const auto workspace = [](bool primary) {
    return ProjectWorkspace{.id = UUID(), .name = "w", .folderPath = "/w", .isPrimary = primary};
  };
  const ProjectWorkspace first = workspace(false);
  const ProjectWorkspace second = workspace(true);
  const ProjectWorkspace third = workspace(false);
  // The order of choice is the workspace named by the id, then the primary one, then the first.
  // The primary stands second in the list, so taking it and taking the first give different
  // answers. Without any workspace there is no active one, whatever the id says.
  const struct {
    std::string what;
    std::optional<std::vector<ProjectWorkspace>> workspaces;
    std::optional<UUID> activeId;
    std::optional<UUID> expected;
  } cases[] = {
      {"no list", std::nullopt, first.id, std::nullopt},
      {"an empty list", std::vector<ProjectWorkspace>{}, first.id, std::nullopt},
      {"the named one", std::vector{first, second, third}, third.id, third.id},
      {"a dangling id takes the primary", std::vector{first, second, third}, UUID(), second.id},
      {"no id takes the primary", std::vector{first, second, third}, std::nullopt, second.id},
      {"a dangling id and no primary take the first", std::vector{first, third}, UUID(), first.id},
  };
  for (const auto& row : cases) {
    const TerminalProject project{.id = UUID(), .workspaces = row.workspaces, .activeWorkspaceId = row.activeId};
    const std::optional<ProjectWorkspace> active = project.activeWorkspace();
    // Compares ids, with no workspace turned into no id, so the rows that expect none use the same
    // check.
    EXPECT_EQ(active ? std::optional(active->id) : std::nullopt, row.expected) << row.what;
  }
}

TEST(ProjectModel, ADetectedKindProposesAnAddressOnlyWhereThereIsNone) {
  // An empty address counts as none and is filled, while one already there is kept. A kind without
  // an address of its own changes nothing: the missing one stays missing and "" stays "".
  const struct {
    std::optional<std::string> address;
    ProjectKind kind;
    std::optional<std::string> expected;
  } cases[] = {
      {"", ProjectKind::tauri, "http://localhost:1420"},
      {std::nullopt, ProjectKind::tauri, "http://localhost:1420"},
      {"http://localhost:5173", ProjectKind::tauri, "http://localhost:5173"},
      {std::nullopt, ProjectKind::flutter, "http://localhost:8080"},
      {std::nullopt, ProjectKind::capacitor, "http://localhost:3000"},
      {std::nullopt, ProjectKind::rust, std::nullopt},
      {"", ProjectKind::generic, ""},
  };
  for (const auto& row : cases) {
    TerminalProject project{.id = UUID(), .browserDefaultURL = row.address};
    applyDetectedKind(project, row.kind);
    // The kind is recorded in every row, also where the address stays as it was.
    EXPECT_EQ(project.detectedKind, row.kind);
    EXPECT_EQ(project.browserDefaultURL, row.expected) << rawValue(row.kind);
  }
}

TEST(ProjectModel, TheDefaultProjectsJSON) {
  // Compared as parsed JSON, so spacing and key order do not matter, but a further key in the
  // default project would fail the test.
  EXPECT_EQ(json(makeDefaultProject("/home/u")), json::parse(R"({"id": "00000000-0000-0000-0000-000000000001",
      "name": "Terminal", "folderPath": "/home/u", "aliasSlug": "terminal", "hiddenFromRail": false,
      "isDefault": true})"));
}

}  // namespace
}  // namespace vorlix
