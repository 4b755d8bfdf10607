/*
 * Runs searches over made-up panes, with a manual queue standing for the main thread, so a test
 * decides when results are published. Matching normally goes through the live worker pool; with
 * holdMatching set, the tasks are kept in a list and a test runs them in the order it wants. The
 * history is a real store in a temporary folder. Most tests go through searchFor, which waits for
 * the search to end, and compare the results as flat text rows.
 */
#include "terminal/search/CrossTabSearchModel.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/search/SearchHistoryStore.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct FakePane {
  std::string window;
  std::string title;
  std::string text;
};

// A result as the tests compare it: window, pane, line, text.
std::string row(const CrossTabSearchResult& result) {
  return result.windowTitle + "|" + result.surfaceTitle + "|" + std::to_string(result.line) + "|" + result.text;
}

std::vector<std::string> rows(const std::vector<CrossTabSearchResult>& results) {
  std::vector<std::string> out;
  for (const CrossTabSearchResult& result : results) out.push_back(row(result));
  return out;
}

class CrossTabSearchModelTest : public ::testing::Test {
 protected:
  // The snapshot fills the inputs and leaves the lookup empty, so these tests do not reach a pane
  // through reveal.
  CrossTabSearchModel::Services services() {
    return {.snapshot =
                [this] {
                  // Lets a test prove that a search ended before it read the panes.
                  ++snapshots;
                  SurfaceSnapshot snapshot;
                  // The panes are read when a search runs, so a test may replace the list after
                  // the model was made.
                  for (const FakePane& pane : panes) snapshot.inputs.push_back({UUID(), pane.window, pane.title, pane.text});
                  return snapshot;
                },
            .reveal = [](const SurfaceViewModel&) { return true; },
            .runMatching =
                [this](std::function<void()> work) {
                  if (holdMatching) return held.push_back(std::move(work));
                  CrossTabSearchModel::liveServices().runMatching(std::move(work));
                },
            .queue = &queue,
            .history = &history};
  }

  // Runs a search to its publication.
  void searchFor(std::string query, bool regex = false, bool caseSensitive = false) {
    model->query.set(std::move(query));
    model->useRegex.set(regex);
    model->caseSensitive.set(caseSensitive);
    model->search();
    // Needed because the worker posts its results to this queue, and nothing is published until
    // the queue runs. A search that ends early has already cleared the flag, so the wait is over
    // at once.
    ASSERT_TRUE(queue.runUntil([this] { return !model->isSearching.get(); }));
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  SearchHistoryStore history{defaults};
  // The two texts differ in letter case, which lets one query tell the case toggle apart; the
  // second pane has no title.
  std::vector<FakePane> panes = {{"Window A", "shell", "alpha-one\nbeta\n"}, {"Window B", "", "ALPHA-two\n"}};
  int snapshots = 0;
  bool holdMatching = false;
  std::vector<std::function<void()>> held;
  // Last, because making it reads the history, which needs the defaults and the folder above. It
  // is also destroyed first.
  std::shared_ptr<CrossTabSearchModel> model = CrossTabSearchModel::make(services());
};

TEST_F(CrossTabSearchModelTest, CaseOnAndOffForPlainAndRegularQueries) {
  struct Case {
    const char* query;
    bool regex;
    bool caseSensitive;
    std::vector<std::string> rows;
  };
  // A plain query takes the dot literally, so "a.p" finds nothing although as an expression it
  // would match "alp" in alpha. In the other expression, three characters and the end of the line
  // fit both "one" and "two".
  const std::vector<Case> cases = {
      {"alpha", false, false, {"Window A|shell|1|alpha-one", "Window B||1|ALPHA-two"}},
      {"alpha", false, true, {"Window A|shell|1|alpha-one"}},
      {"ALPHA-.{3}$", true, false, {"Window A|shell|1|alpha-one", "Window B||1|ALPHA-two"}},
      {"ALPHA-.{3}$", true, true, {"Window B||1|ALPHA-two"}},
      {"a.p", false, false, {}},
      {"gamma", false, false, {}},
  };
  for (const Case& c : cases) {
    searchFor(c.query, c.regex, c.caseSensitive);
    EXPECT_EQ(rows(model->results.get()), c.rows) << c.query;
    EXPECT_EQ(model->errorMessage.get(), std::nullopt) << c.query;
  }
}

TEST_F(CrossTabSearchModelTest, ABlankQueryClearsTheResultsAndErrorAndRecordsNothing) {
  searchFor("alpha");
  // Leaves an error standing first, so that the blank query has something to clear.
  model->useRegex.set(true);
  model->query.set("[");
  model->search();
  ASSERT_TRUE(model->errorMessage.get().has_value());
  model->query.set("   ");
  model->search();
  EXPECT_THAT(model->results.get(), IsEmpty());
  EXPECT_EQ(model->errorMessage.get(), std::nullopt);
  EXPECT_FALSE(model->isSearching.get());
  // The faulty expression is in the history and the blank query is not.
  EXPECT_THAT(model->history.get(), ElementsAre("[", "alpha"));
  EXPECT_EQ(model->query.get(), "   ") << "the field keeps its text";
}

TEST_F(CrossTabSearchModelTest, BlanksAroundTheQueryGoAndInnerOnesStay) {
  panes = {{"W", "p", "one two\none  two\n"}};
  // Trimming leaves "one  two" with its two inner blanks, which matches the second line and not
  // the first, where there is a single blank.
  searchFor("  one  two \n");
  EXPECT_THAT(rows(model->results.get()), ElementsAre("W|p|2|one  two"));
  EXPECT_THAT(model->history.get(), ElementsAre("one  two"));
  EXPECT_THAT(history.entries(), ElementsAre("one  two"));
  EXPECT_EQ(model->query.get(), "  one  two \n");
}

TEST_F(CrossTabSearchModelTest, AnExpressionThatDoesNotCompileEmptiesTheResultsAndStillHeadsTheHistory) {
  searchFor("alpha");
  ASSERT_FALSE(model->results.get().empty());
  searchFor("[", true);
  EXPECT_EQ(model->errorMessage.get(), "Invalid regular expression: missing closing bracket at offset 1");
  EXPECT_THAT(model->results.get(), IsEmpty());
  EXPECT_FALSE(model->isSearching.get());
  EXPECT_THAT(model->history.get(), ElementsAre("[", "alpha"));
  // The one snapshot comes from the search for "alpha"; the faulty expression ended before it took
  // another.
  EXPECT_EQ(snapshots, 1) << "no snapshot is taken for it";
}

TEST_F(CrossTabSearchModelTest, ALineIsOneResultAndItsNumberCountsFromTheOldestLine) {
  // Four kinds of line break in one text. The carriage return and line feed count as a single
  // break, otherwise the third line would be number 4. Its three hits still give one result.
  panes = {{"W", "p", "first\r\nsecond\u2028third: x x x\rfourth\u0085fifth"}};
  searchFor("x");
  ASSERT_EQ(model->results.get().size(), 1u);
  const CrossTabSearchResult& result = model->results.get().front();
  EXPECT_EQ(result.line, 3);
  EXPECT_EQ(result.text, "third: x x x");
}

TEST_F(CrossTabSearchModelTest, ResultsKeepThePanesOrderAndTheirSnapshotIds) {
  panes = {{"W1", "left", "hit 1\nhit 2\n"}, {"W1", "right", "hit 3\n"}, {"W2", "", "miss\nhit 4"}};
  searchFor("hit");
  const std::vector<CrossTabSearchResult>& results = model->results.get();
  EXPECT_THAT(rows(results), ElementsAre("W1|left|1|hit 1", "W1|left|2|hit 2", "W1|right|1|hit 3", "W2||2|hit 4"));
  // Results of one pane share its snapshot id, while each row has an id of its own.
  EXPECT_EQ(results[0].surfaceID, results[1].surfaceID);
  EXPECT_NE(results[1].surfaceID, results[2].surfaceID);
  EXPECT_NE(results[0].id, results[1].id);
}

TEST_F(CrossTabSearchModelTest, TheSearchToFinishLastDecidesTheList) {
  holdMatching = true;
  model->query.set("alpha-one");
  model->search();
  model->query.set("beta");
  model->search();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_TRUE(model->isSearching.get());
  // The later search is run first and publishes "beta". The earlier one then replaces it, as
  // publishing does not check which search is the newest.
  held[1]();
  queue.runUntilIdle();
  EXPECT_THAT(rows(model->results.get()), ElementsAre("Window A|shell|2|beta"));
  EXPECT_FALSE(model->isSearching.get());
  held[0]();
  queue.runUntilIdle();
  EXPECT_THAT(rows(model->results.get()), ElementsAre("Window A|shell|1|alpha-one"));
}

TEST_F(CrossTabSearchModelTest, AModelWaitsForItsTaskAndStartsFromTheStoredHistory) {
  history.record("older");
  holdMatching = true;
  std::weak_ptr<CrossTabSearchModel> watched;
  {
    // The only strong reference outside the task ends with this block, so from then on the model
    // lives through the held search alone.
    std::shared_ptr<CrossTabSearchModel> fresh = CrossTabSearchModel::make(services());
    EXPECT_THAT(fresh->history.get(), ElementsAre("older"));
    fresh->query.set("alpha");
    fresh->search();
    watched = fresh;
  }
  EXPECT_FALSE(watched.expired()) << "the running search holds its model";
  // Running the task moves the model into the posted publication. The queue then runs and drops
  // that last reference, so the model expires there.
  held.front()();
  held.clear();
  queue.runUntilIdle();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace vorlix
