/*
 * Guards the tab table against slips in editing: raw values must match exactly and lead back to
 * their own tab, and the two lists must together hold each tab once, in position order without
 * gaps. The last test pins some English texts.
 */
#include "terminal/sidebar/RightSidebarTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace vorlix {
namespace {

TEST(RightSidebarTab, OnlyTheExactRawValueNamesATab) {
  struct Case {
    std::string raw;
    std::optional<RightSidebarTab> tab;
  };
  // Case names are refused where they differ from the raw value, as are a wrong capital, an empty
  // string and a space on either side.
  const Case cases[] = {
      {"local-llm", RightSidebarTab::localLlm}, {"access-keys", RightSidebarTab::accessKeys},
      {"agent", RightSidebarTab::agent},        {"localLlm", std::nullopt},
      {"accessKeys", std::nullopt},             {"Agent", std::nullopt},
      {"", std::nullopt},                       {" agent", std::nullopt},
      {"agent ", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.raw);
    EXPECT_EQ(RightSidebarTab::fromRaw(row.raw), row.tab);
  }
}

TEST(RightSidebarTab, EveryCaseRoundTripsThroughItsRawValue) {
  const auto cases = RightSidebarTab::allCases();
  // Adding a tab means raising this number and, if it comes last, the case expected at the back.
  ASSERT_EQ(cases.size(), 19U);
  EXPECT_EQ(cases.front(), RightSidebarTab::agent);
  EXPECT_EQ(cases.back(), RightSidebarTab::accessKeys);
  for (const RightSidebarTab tab : cases) EXPECT_EQ(RightSidebarTab::fromRaw(tab.rawValue()), tab);
}

TEST(RightSidebarTab, TheStripAndTheMoreMenuHoldEveryTabOnceInTheirOrder) {
  // A multiset keeps duplicates, so a tab listed twice would make the comparison fail.
  std::multiset<std::string> listed;
  for (const auto list : {RightSidebarTab::stripTabs(), RightSidebarTab::moreMenuTabs()}) {
    for (std::size_t index = 0; index < list.size(); ++index) {
      listed.emplace(list[index].rawValue());
      // Positions start at 1 and indexes at 0. A gap or a repeated position in either list breaks
      // this.
      EXPECT_EQ(list[index].position(), static_cast<int>(index) + 1) << list[index].rawValue();
    }
  }
  std::multiset<std::string> all;
  for (const RightSidebarTab tab : RightSidebarTab::allCases()) all.emplace(tab.rawValue());
  EXPECT_EQ(listed, all);
  EXPECT_EQ(RightSidebarTab::stripTabs().size(), 5U);
  for (const RightSidebarTab tab : RightSidebarTab::allCases()) {
    const auto more = RightSidebarTab::moreMenuTabs();
    EXPECT_EQ(tab.isInMoreMenu(), std::ranges::find(more, tab) != more.end()) << tab.rawValue();
  }
}

TEST(RightSidebarTab, WithoutTranslationsTheEnglishTextsShow) {
  // The explicit construction is needed because a bare case is an enum value and has no methods.
  EXPECT_EQ(RightSidebarTab(RightSidebarTab::connections).title(), "Conn");
  EXPECT_EQ(RightSidebarTab(RightSidebarTab::jobs).title(), "Jobs");
  EXPECT_EQ(RightSidebarTab(RightSidebarTab::jobs).helpText(), "Background jobs");
  EXPECT_EQ(RightSidebarTab(RightSidebarTab::accessKeys).title(), "Keys");
}

}  // namespace
}  // namespace vorlix
