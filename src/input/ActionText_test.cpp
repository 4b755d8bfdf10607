/*
 * Checks that a binding action, parsed and then passed to an error message, is shown in its text
 * form in both places the log writes to. Each case logs one failure under a fresh capture, then
 * compares the captured line and the journal entry with the complete message.
 */
#include "input/ActionText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/Arena.h"
#include "input/CommandAction.h"
#include "platform/log/ErrorMessages.h"
#include "support/LogCapture.h"

namespace nimbrel::input {
namespace {

using ::testing::ElementsAre;
using nimbrel::testing::JournalEntry;
using nimbrel::testing::LogCapture;

TEST(ActionText, ShowsTheActionInBothLogDestinations) {
  struct Case {
    const char* action;
    std::string shown;
  };
  const Case cases[] = {
      {"new_window", "new_window"},
      {"new_split:right", "new_split:right"},
      {"text:hi there", "text:hi there"},
  };
  for (const Case& c : cases) {
    // Declared before the action, whose text is copied into this arena and must still be there
    // when the message is logged.
    config::Arena arena;
    const Result<Binding::Action> action = parseCommandAction(c.action, arena);
    ASSERT_TRUE(action) << c.action;
    LogCapture captured;
    error_log::bindingActionPerformFailed(*action, Error::OutOfMemory);
    const std::string message = "error performing binding action action=" + c.shown + " err=error.OutOfMemory";
    EXPECT_THAT(captured.lines(), ElementsAre("error(embedded_window): " + message));
    EXPECT_THAT(captured.journal(),
                ElementsAre(JournalEntry{platform::LogType::fault, "embedded_window", "embedded_window: " + message}));
  }
}

}  // namespace
}  // namespace nimbrel::input
