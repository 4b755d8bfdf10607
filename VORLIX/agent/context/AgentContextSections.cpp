// The assembler's sections that are text work of their own: the projects
// in scope, the extra projects' budgeted context, the visible tabs with
// their one-entry cache, and tail truncation by whole characters.

#include <cstdint>
#include <memory>
#include <mutex>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include "agent/context/AgentContextAssembler.h"
#include "base/Fnv1a.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

using ScopedProject = AgentContextAssembler::ScopedProject;

std::string scopedProjectLine(const std::string& name, std::string_view tag, const std::optional<std::string>& folder) {
  return "- **" + name + "**" + std::string(tag) + " — `" + folder.value_or("(no folder)") + "`";
}

std::string omittedContextsNote(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return "<!-- projects omitted -->\nProject context was left out for " + std::to_string(names.size()) + " more " +
         (names.size() == 1 ? "project" : "projects") + " in scope to stay within budget: " + joined +
         ". Their folders are listed under \"Projects in scope\"; read their files with a tool's `project:` "
         "argument when needed.";
}

// The last rendered tab list, shared by every thread that assembles.
struct TabsBlockCache {
  std::mutex lock;
  std::optional<std::uint64_t> lastFingerprint;
  std::string lastRendered;

  static TabsBlockCache& shared() {
    static TabsBlockCache* const cache = new TabsBlockCache();
    return *cache;
  }
};

void hashTabField(std::string& key, std::string_view field) {
  key += std::to_string(field.size());
  key += ':';
  key += field;
}

// What of a tab's recent text can show: the trimmed text, or, when it is
// cut, its tail with a margin before it, since the character boundary of
// the cut may depend on a few characters before it. Hashing only this keeps
// a request with long scrollback cheap, and a change outside it renders
// the same text anyway.
constexpr std::size_t tabCutContextMargin = 256;

// The text without white space at either end, found from each end, so that
// long text costs only what is trimmed.
std::string_view trimmedTabText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, start);
    if (!isWhiteSpace(scalar.value)) break;
    start += scalar.length;
  }
  std::size_t end = text.size();
  while (end > start) {
    std::size_t lead = end - 1;
    while (lead > start && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    const Utf8Scalar scalar = decodeUtf8Scalar(text, lead);
    if (lead + scalar.length != end || !isWhiteSpace(scalar.value)) break;
    end = lead;
  }
  return text.substr(start, end - start);
}

std::string_view shownRecentText(std::string_view recentText, bool& cut) {
  const std::string_view trimmed = trimmedTabText(recentText);
  const std::size_t window = AgentContextAssembler::tabRecentTextLimit + tabCutContextMargin;
  cut = trimmed.size() > AgentContextAssembler::tabRecentTextLimit;
  return trimmed.size() <= window ? trimmed : trimmed.substr(trimmed.size() - window);
}

// Length-prefixed fields, so that no two lists give the same key bytes.
std::uint64_t tabsFingerprint(std::span<const AgentTabContextSnapshot> tabs) {
  std::string key = std::to_string(tabs.size()) + ";";
  for (const AgentTabContextSnapshot& tab : tabs) {
    hashTabField(key, tab.id.string());
    hashTabField(key, tab.title);
    key += tab.pwd ? '+' : '-';
    hashTabField(key, tab.pwd.value_or(""));
    bool cut = false;
    const std::string_view shown = shownRecentText(tab.recentText, cut);
    key += cut ? '>' : '=';
    hashTabField(key, shown);
  }
  return fnv1a64(key);
}

std::string renderContextTab(const AgentTabContextSnapshot& tab) {
  std::string text = "## 🖥️ " + (tab.title.empty() ? std::string("(untitled tab)") : tab.title) + "\n";
  if (tab.pwd) text += "pwd: " + *tab.pwd + "\n";
  const std::string recent =
      AgentContextAssembler::truncateTail(trimmedTabText(tab.recentText), AgentContextAssembler::tabRecentTextLimit);
  text += recent.empty() ? std::string("_(empty)_") : "```\n" + recent + "\n```";
  return text;
}

std::string renderContextTabs(std::span<const AgentTabContextSnapshot> tabs) {
  std::string text = "# Visible tabs (read-only snapshot)\n\n";
  for (std::size_t at = 0; at < tabs.size(); ++at) text += (at == 0 ? "" : "\n\n") + renderContextTab(tabs[at]);
  return text;
}

// The first character boundary at or after `offset`; the text's end when
// the break rules cannot be had.
std::size_t characterBoundaryFrom(std::string_view text, std::size_t offset) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UText, decltype(&utext_close)> utf8(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status), &utext_close);
  const std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_SUCCESS(status)) breaks->setText(utf8.get(), status);
  if (U_FAILURE(status)) return text.size();
  if (breaks->isBoundary(static_cast<std::int32_t>(offset))) return offset;
  const std::int32_t next = breaks->following(static_cast<std::int32_t>(offset));
  return next == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(next);
}

}  // namespace

std::optional<std::string> AgentContextAssembler::projectsInScopeSection(const std::optional<std::string>& activeFolder,
                                                                         const std::optional<std::string>& activeName,
                                                                         std::span<const ScopedProject> extras) {
  if (extras.empty()) return std::nullopt;
  std::string text =
      "# Projects in scope\n\nTool calls default to the active project. Pass a tool's optional `project:` argument "
      "with one of the **names** below to act on a different project's folder/.env.\n\n" +
      scopedProjectLine(activeName.value_or("Active"), " (active)", activeFolder);
  for (const ScopedProject& project : extras) text += "\n" + scopedProjectLine(project.name, "", project.folder);
  return text;
}

std::vector<AgentContextAssembler::LabeledBlock> AgentContextAssembler::budgetedProjectContexts(
    const PerProject<std::optional<std::string>>& contexts, std::size_t budget) {
  std::vector<LabeledBlock> blocks;
  std::vector<std::string> omitted;
  std::size_t used = 0;
  for (const auto& [project, block] : contexts) {
    if (!block) continue;
    std::string candidate = "<!-- project: " + project.name + " -->\n" + *block;
    if (omitted.empty() && used + candidate.size() <= budget) {
      used += candidate.size();
      blocks.push_back({Category::projectContext, std::move(candidate)});
    } else {
      omitted.push_back(project.name);
    }
  }
  if (!omitted.empty()) blocks.push_back({Category::projectContext, omittedContextsNote(omitted)});
  return blocks;
}

std::optional<std::string> AgentContextAssembler::tabsBlock(std::span<const AgentTabContextSnapshot> tabs) {
  if (tabs.empty()) return std::nullopt;
  const std::uint64_t fingerprint = tabsFingerprint(tabs);
  TabsBlockCache& cache = TabsBlockCache::shared();
  {
    const std::scoped_lock locked(cache.lock);
    if (cache.lastFingerprint == fingerprint && !cache.lastRendered.empty()) return cache.lastRendered;
  }
  std::string rendered = renderContextTabs(tabs);
  const std::scoped_lock locked(cache.lock);
  cache.lastFingerprint = fingerprint;
  cache.lastRendered = rendered;
  return rendered;
}

std::string AgentContextAssembler::truncateTail(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  const std::size_t start = characterBoundaryFrom(text, text.size() - maxBytes);
  return "…(truncated)\n" + std::string(text.substr(start));
}

}  // namespace vorlix
