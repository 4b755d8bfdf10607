/*
 * Checks the assembler through its public static functions: block order and switches, the texts of
 * the project and tab sections, budgeting, tail truncation, token figures and the cache
 * breakpoint. Small helpers build projects, run assemble with defaults and reduce a result to its
 * categories, so most order tests compare plain lists. Expected texts are written out in full,
 * which means that a change of wording in the prompt has to be made here too. One test renders
 * tabs from two threads to exercise the shared cache.
 */
#include "agent/context/AgentContextAssembler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include <unicode/brkiter.h>

#include "agent/tools/AgentToolRunner.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

using Assembler = AgentContextAssembler;
using Category = Assembler::Category;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Both literals have to parse, since the result is dereferenced unchecked while the test program's
// globals are initialised.
const UUID tab_one = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID tab_two = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");

Assembler::ScopedProject project(std::string name, std::optional<std::string> folder) {
  return {std::nullopt, std::move(name), std::move(folder)};
}

std::vector<Category> categoriesOf(const Assembler::AssemblyResult& result) {
  std::vector<Category> categories;
  for (const auto& block : result.blocks) categories.push_back(block.category);
  return categories;
}

// Uses a project folder that is not meant to exist, so the expected lists hold no project context
// or doctrine block. Every argument after the inputs defaults to empty, and a test passes just
// what it is about.
Assembler::AssemblyResult assembled(const Assembler::MainActorInputs& inputs, const ProjectAgentSettings& settings = {},
                                    const AgentSessionContextScope& scope = {},
                                    std::span<const AnthropicToolDef> tools = {},
                                    const std::optional<AgentPersona>& persona = std::nullopt,
                                    std::span<const AgentTabContextSnapshot> tabs = {}) {
  return Assembler::assemble(inputs, std::string("/nonexistent/project"), std::string("Main"), settings, tools, persona,
                             scope, tabs);
}

TEST(AgentContextAssembler, CategoriesAreTheirLabelsAndNothingElse) {
  EXPECT_EQ(Assembler::categoryFromRaw("Mode note"), Category::modeNote);
  EXPECT_EQ(Assembler::categoryFromRaw("Visible tabs"), Category::tabsContext);
  // Lookup is case-sensitive and takes the displayed label, so neither a lower-case variant nor
  // the enumerator's own spelling is accepted.
  EXPECT_EQ(Assembler::categoryFromRaw("mode note"), std::nullopt);
  EXPECT_EQ(Assembler::categoryFromRaw("modeNote"), std::nullopt);
  EXPECT_EQ(Assembler::rawValue(Category::pluginPrompt), "Plugin prompt");
  EXPECT_EQ(Assembler::bucket(Category::tabsContext), Assembler::BudgetBucket::files);
}

TEST(AgentContextAssembler, BlocksComeInTheirFixedOrder) {
  Assembler::MainActorInputs inputs;
  inputs.scratchpad = "# Conversation scratchpad\n\npad";
  inputs.memory = "memory";
  // The second project has no memory text and must leave no block behind, not even its marker; the
  // expected list therefore has two memory blocks, the active project's and the one of Other.
  inputs.extraMemory = {{project("Other", "/o"), "other memory"}, {project("Empty", "/e"), std::nullopt}};
  inputs.notes = "notes";
  inputs.pluginFragments = {{"lint", "be tidy"}};
  inputs.extraProjects = {project("Other", "/o")};
  ProjectAgentSettings settings;
  // The surrounding spaces and newline are there to show that the addendum arrives trimmed, as
  // block 6 confirms.
  settings.systemPromptAddendum = "  be brief \n";
  settings.mode = AgentMode::observe;
  const AgentPersona persona{"Critic", "Find faults."};
  const AgentTabContextSnapshot tabs[] = {{tab_one, "shell", "/tmp", "ls"}};
  const auto result = assembled(inputs, settings, {}, {}, persona, tabs);
  // Pinned files are missing from the list because no paths are given. The indexes used below
  // count positions in this list, so a new block in the order shifts them.
  EXPECT_THAT(categoriesOf(result),
              ElementsAre(Category::base, Category::environment, Category::projectsInScope, Category::scratchpad,
                          Category::memoryIndex, Category::memoryIndex, Category::projectAddendum,
                          Category::projectNotes, Category::personaPrompt, Category::pluginPrompt, Category::modeNote,
                          Category::tabsContext));
  EXPECT_EQ(result.blocks[0].text, AgentToolRunner::inAppAssistantPrompt());
  EXPECT_TRUE(result.blocks[1].text.starts_with("Environment: "));
  EXPECT_EQ(result.blocks[5].text, "<!-- project: Other -->\nother memory");
  EXPECT_EQ(result.blocks[6].text, "be brief");
  EXPECT_EQ(result.blocks[8].text, "[persona:Critic]\nFind faults.");
  EXPECT_EQ(result.blocks[9].text, "[plugin:lint]\nbe tidy");
  EXPECT_EQ(result.blocks[10].text,
            "MODE: observe (read-only). Any tool that mutates files or runs commands is blocked. Only inspect.");
}

TEST(AgentContextAssembler, ScopeAndSettingsSwitchOffTheirBlocks) {
  const struct {
    const char* name;
    AgentMode mode;
    std::optional<std::string> note;
  } modes[] = {
      {"full", AgentMode::full, std::nullopt},
      {"dry run", AgentMode::dryRun,
       "MODE: dry-run. Calls to `run_command` and `bash` are echoed instead of executed."},
  };
  for (const auto& row : modes) {
    SCOPED_TRACE(row.name);
    ProjectAgentSettings settings;
    settings.mode = row.mode;
    const auto result = assembled({}, settings);
    const std::vector<Category> categories = categoriesOf(result);
    EXPECT_EQ(std::ranges::count(categories, Category::modeNote), row.note ? 1 : 0);
    if (row.note) {
      // With no tabs passed, the mode note is the last block, which is why back() finds it.
      EXPECT_EQ(result.blocks.back().text, *row.note);
    }
  }
  // The gathered inputs already leave out what the scope excludes; the
  // addendum is the assembler's own switch.
  Assembler::MainActorInputs inputs;
  // The scope given below switches off the addendum alone, so the scratchpad and plug-in fragment
  // still appear although the settings hold an addendum.
  inputs.scratchpad = "pad";
  inputs.pluginFragments = {{"p", "fragment"}};
  AgentSessionContextScope scope;
  scope.includeAddendum = false;
  ProjectAgentSettings settings;
  settings.systemPromptAddendum = "addendum";
  EXPECT_THAT(categoriesOf(assembled(inputs, settings, scope)),
              ElementsAre(Category::base, Category::environment, Category::scratchpad, Category::pluginPrompt));
  // A persona prompt of mere whitespace must add no block, not even the line with the persona's
  // name.
  const AgentPersona blank{"Quiet", " \n\t"};
  EXPECT_THAT(categoriesOf(assembled({}, {}, {}, {}, blank)), ElementsAre(Category::base, Category::environment));
}

TEST(AgentContextAssembler, ProjectsInScopeListTheActiveOneFirst) {
  // With no extra projects there is nothing to choose between, so the section is absent
  // altogether.
  EXPECT_EQ(Assembler::projectsInScopeSection("/a", "A", {}), std::nullopt);
  const Assembler::ScopedProject extras[] = {project("B", "/b"), project("Loose", std::nullopt)};
  // Without a name or folder for the active project, the section falls back to "Active" and "(no
  // folder)"; an extra project without a folder is listed the same way.
  EXPECT_EQ(Assembler::projectsInScopeSection(std::nullopt, std::nullopt, extras),
            "# Projects in scope\n\nTool calls default to the active project. Pass a tool's optional `project:` "
            "argument with one of the **names** below to act on a different project's folder/.env.\n\n"
            "- **Active** (active) — `(no folder)`\n- **B** — `/b`\n- **Loose** — `(no folder)`");
}

TEST(AgentContextAssembler, ExtraProjectContextsFillTheBudgetStrictlyInOrder) {
  const auto sized = [](std::size_t bytes) { return std::optional<std::string>(std::string(bytes, 'x')); };
  // The budget is 98,304 bytes. A takes 60,000, and B's 50,000 would bring the sum to 110,000, so
  // B is left out. C's 10,000 would still fit, but once one project is omitted the later ones are
  // too. Gone has no context and is not counted among the omitted.
  const auto blocks = Assembler::budgetedProjectContexts(
      {{project("A", "/a"), sized(60'000)}, {project("Gone", "/g"), std::nullopt},
       {project("B", "/b"), sized(50'000)}, {project("C", "/c"), sized(10'000)}});
  ASSERT_EQ(blocks.size(), 2U);
  EXPECT_EQ(blocks[0].text, "<!-- project: A -->\n" + std::string(60'000, 'x'));
  EXPECT_EQ(blocks[1].text,
            "<!-- projects omitted -->\nProject context was left out for 2 more projects in scope to stay within "
            "budget: B, C. Their folders are listed under \"Projects in scope\"; read their files with a tool's "
            "`project:` argument when needed.");
  // A single context of 100,000 bytes exceeds the whole budget, so the notice is the only block;
  // it also checks the singular wording.
  const auto one = Assembler::budgetedProjectContexts({{project("Big", "/b"), sized(100'000)}});
  ASSERT_EQ(one.size(), 1U);
  EXPECT_THAT(one[0].text, HasSubstr("for 1 more project in scope to stay within budget: Big."));
  EXPECT_TRUE(Assembler::budgetedProjectContexts({}).empty());
}

TEST(AgentContextAssembler, TabsShowTitlePwdAndTheEndOfTheirText) {
  // The first tab covers the fallbacks for an empty title, a missing directory and blank text. The
  // second has ideographic spaces around its text, which must be trimmed like ASCII whitespace.
  const AgentTabContextSnapshot tabs[] = {{tab_one, "", std::nullopt, " \n\t "}, {tab_two, "build", "/src", "\u3000\nmake\n\u3000"}};
  EXPECT_EQ(Assembler::tabsBlock(tabs),
            "# Visible tabs (read-only snapshot)\n\n## 🖥️ (untitled tab)\n_(empty)_\n\n## 🖥️ build\npwd: /src\n```\nmake\n```");
  EXPECT_EQ(Assembler::tabsBlock({}), std::nullopt);
}

// Every character boundary of the text, by an iterator of its own.
std::vector<std::size_t> characterBoundaries(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  breaks->setText(unicode);
  std::vector<std::size_t> offsets;
  for (std::int32_t at = breaks->first(); at != icu::BreakIterator::DONE; at = breaks->next()) {
    std::string prefix;
    // ICU counts in UTF-16 units, while the assembler cuts by UTF-8 bytes. Converting the prefix
    // up to each boundary back to UTF-8 gives the byte offset; for e with a combining accent, unit
    // 2 becomes byte 3.
    unicode.tempSubString(0, at).toUTF8String(prefix);
    offsets.push_back(prefix.size());
  }
  return offsets;
}

TEST(AgentContextAssembler, TailTruncationKeepsWholeCharacters) {
  EXPECT_EQ(Assembler::truncateTail("short", 5), "short");
  // "é" written as e and a combining accent, three bytes a character.
  std::string text;
  while (text.size() < 5'000) text += "e\xCC\x81";
  const std::string cut = Assembler::truncateTail(text, 4'096);
  ASSERT_TRUE(cut.starts_with("…(truncated)\n"));
  const std::string kept = cut.substr(std::string_view("…(truncated)\n").size());
  EXPECT_LE(kept.size(), 4'096U);
  // Valid UTF-8 is not enough: a tail that began with the combining accent would pass this check,
  // so the boundary test below is needed as well.
  EXPECT_TRUE(isValidUtf8(kept));
  EXPECT_TRUE(text.ends_with(kept));
  const auto boundaries = characterBoundaries(text);
  EXPECT_NE(std::ranges::find(boundaries, text.size() - kept.size()), boundaries.end()) << "cut inside a character";
  // 4,096 is no multiple of three, so the best fit is 1,365 whole characters, or 4,095 bytes.
  EXPECT_EQ(kept.size(), 4'095U) << "the longest tail of whole characters";
}

TEST(AgentContextAssembler, IdenticalTabsComeFromTheCacheOnAnyThread) {
  std::string recent(200, 'a');
  const std::vector<AgentTabContextSnapshot> tabs = {{tab_one, "t", "/p", recent}};
  const std::optional<std::string> first = Assembler::tabsBlock(tabs);
  // Each thread writes its own element and both are joined before the reads, so the vector itself
  // needs no lock.
  std::vector<std::optional<std::string>> seen(2);
  std::thread left([&] { seen[0] = Assembler::tabsBlock(tabs); });
  std::thread right([&] { seen[1] = Assembler::tabsBlock(tabs); });
  left.join();
  right.join();
  EXPECT_EQ(seen[0], first);
  EXPECT_EQ(seen[1], first);
  std::vector<AgentTabContextSnapshot> changed = tabs;
  // Changes the last byte and keeps the length, so a cache that compared tabs by text length would
  // wrongly return the first rendering.
  changed[0].recentText.back() = 'b';
  const std::optional<std::string> rerendered = Assembler::tabsBlock(changed);
  EXPECT_NE(rerendered, first);
  EXPECT_TRUE(rerendered->ends_with("ab\n```"));
  // A change of directory alone must also lead to a new rendering, here one without the pwd line.
  changed[0].pwd = std::nullopt;
  EXPECT_THAT(*Assembler::tabsBlock(changed), Not(HasSubstr("pwd: ")));
}

TEST(AgentContextAssembler, ToolFiguresCountEagerDefinitionsAndTheSearchOnce) {
  const AnthropicToolDef eager{"read", "reads", nlohmann::json::object({{"type", "object"}}),
                               AnthropicToolDef::Loading::eager};
  const AnthropicToolDef deferred{"far", "away", nlohmann::json::object(), AnthropicToolDef::Loading::deferred};
  const AnthropicToolDef loaded{"near", "here", nlohmann::json::object(), AnthropicToolDef::Loading::deferredLoaded};
  // The schema is 17 bytes long, so this is (4 + 5 + 17 + 60) / 4 = 86 / 4, rounded down to 21.
  const std::int64_t eagerShare = (4 + 5 + static_cast<std::int64_t>(std::string(R"({"type":"object"})").size()) + 60) / 4;
  const struct {
    const char* name;
    std::vector<AnthropicToolDef> tools;
    std::int64_t tokens;
  } rows[] = {
      {"none", {}, 0},
      {"deferred only", {deferred, deferred}, 150},
      {"one eager, one deferred", {eager, deferred}, eagerShare + 150},
      {"a loaded deferred one counts and searches", {loaded}, (4 + 4 + 2 + 60) / 4 + 150},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Assembler::toolDefsApproxTokens(row.tools), row.tokens);
  }
  // Names are kept for deferred tools too, although the token figure leaves their definitions out.
  EXPECT_THAT(assembled({}, {}, {}, std::vector{eager, deferred}).toolNames, ElementsAre("read", "far"));
}

TEST(AgentContextAssembler, OneBreakpointOnTheLastNonEmptyBlockBeforeTheTabs) {
  using Block = Assembler::LabeledBlock;
  const struct {
    const char* name;
    std::vector<Block> blocks;
    std::vector<bool> cacheable;
  } rows[] = {
      {"only tabs have text", {{Category::base, " \n"}, {Category::tabsContext, "tabs"}}, {false, false}},
      {"the last non-empty before the tabs",
       {{Category::base, "base"}, {Category::modeNote, "mode"}, {Category::pluginPrompt, "  "}, {Category::tabsContext, "t"}},
       {false, true, false, false}},
      {"no tabs", {{Category::base, "base"}, {Category::environment, "env"}}, {false, true}},
      {"nothing", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto system = Assembler::systemBlocks(row.blocks);
    std::vector<bool> cacheable;
    for (std::size_t at = 0; at < system.size(); ++at) {
      cacheable.push_back(system[at].cacheable);
      // Blank blocks are still sent, in place and unchanged; they merely cannot carry the
      // breakpoint.
      EXPECT_EQ(system[at].text, row.blocks[at].text);
    }
    EXPECT_EQ(cacheable, row.cacheable);
  }
  const Block sized[] = {{Category::base, std::string(7, 'x')}, {Category::environment, std::string(9, 'y')}};
  EXPECT_EQ(Assembler::approximateTokens(sized), 1 + 2);
}

}  // namespace
}  // namespace vorlix
