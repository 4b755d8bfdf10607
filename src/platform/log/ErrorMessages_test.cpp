/*
 * Runs real message routines under a LogCapture and compares the exact text that reaches standard
 * error and the journal. A table covers the argument forms, with both expected outputs side by
 * side; a second test turns both destinations off and expects silence. A change to a format, a
 * scope or an argument's printed form shows up here as a text mismatch if its row is in the table.
 */
#include "platform/log/ErrorMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "support/LogCapture.h"

namespace nimbrel {
namespace {

using platform::LogType;
using testing::JournalEntry;
using testing::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One message per argument form, as both destinations show it.
struct Golden {
  // A callable rather than a finished call, so that the message is logged only once the loop has
  // its capture in place.
  std::function<void()> emit;
  std::string line;
  JournalEntry entry;
};

TEST(ErrorMessages, ShowEachArgumentFormInBothDestinations) {
  // The first row has the default scope: its line starts with a bare `error:` and its journal text
  // has no prefix. The others put the scope in both, as `error(surface):` and `surface: `.
  // Error-level messages are expected as LogType::fault. An EnumText with a name prints as
  // `.selection`, while one with an empty name falls back to its number, so `{{}, 9}` gives
  // `@enumFromInt(9)`.
  const Golden goldens[] = {
      {[] { error_log::initFailed(Error::OutOfMemory); },
       "error: failed to initialize nimbrel error=error.OutOfMemory",
       {LogType::fault, "default", "failed to initialize nimbrel error=error.OutOfMemory"}},
      {[] { error_log::configurationUpdateFailed(Error::InvalidValue); },
       "error(surface): error updating configuration err=error.InvalidValue",
       {LogType::fault, "surface", "surface: error updating configuration err=error.InvalidValue"}},
      {[] { error_log::clipboardStringFailedFor(EnumText{"selection", 1}, Error::OutOfMemory); },
       "error(surface): error setting clipboard string clipboard=.selection err=error.OutOfMemory",
       {LogType::fault, "surface", "surface: error setting clipboard string clipboard=.selection err=error.OutOfMemory"}},
      {[] { error_log::eraseLineModeUnimplemented(EnumText{{}, 9}); },
       "error(terminal): unimplemented erase line mode: @enumFromInt(9)",
       {LogType::fault, "terminal", "terminal: unimplemented erase line mode: @enumFromInt(9)"}},
      {[] { error_log::configLoadFileFailed("/tmp/a b/config", Error::FileNotFound); },
       "error(config): error loading config from file path=/tmp/a b/config err=error.FileNotFound",
       {LogType::fault, "config", "config: error loading config from file path=/tmp/a b/config err=error.FileNotFound"}},
      {[] { error_log::slaveNameFailed(platform::ErrnoSymbol{ENOTTY}); },
       "error(pty): error getting name of slave PTY errno=NOTTY",
       {LogType::fault, "pty", "pty: error getting name of slave PTY errno=NOTTY"}},
      {[] { error_log::controllingTerminalFailed(platform::errnoEnumText(EPERM)); },
       "error(pty): error setting controlling terminal errno=.PERM",
       {LogType::fault, "pty", "pty: error setting controlling terminal errno=.PERM"}},
      {[] { error_log::styleNeedsRehash(); }, "error(screen): style rehash resulted in needs rehash",
       {LogType::fault, "screen", "screen: style rehash resulted in needs rehash"}},
  };
  for (const Golden& golden : goldens) {
    // A new capture for each row, so ElementsAre can demand exactly one line and one entry.
    LogCapture captured;
    golden.emit();
    EXPECT_THAT(captured.lines(), ElementsAre(golden.line));
    EXPECT_THAT(captured.journal(), ElementsAre(golden.entry));
  }
}

TEST(ErrorMessages, WriteNothingWhenNoDestinationIsOn) {
  LogCapture captured({.stderr_ = false, .journal = false});
  error_log::initFailed(Error::OutOfMemory);
  EXPECT_THAT(captured.standardError(), IsEmpty());
  EXPECT_THAT(captured.journal(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel
