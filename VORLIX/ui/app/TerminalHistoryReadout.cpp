/*
 * Registers one state key, whose callback asks the shared history writer and scrollback recorder
 * anew at each request.
 */
#include "ui/app/TerminalHistoryReadout.h"

#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/TerminalHistoryWriter.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {

void addTerminalHistoryReadout() {
  TestControl::addStateProvider("terminalHistory", [] {
    TerminalHistoryWriter& writer = TerminalHistoryWriter::shared();
    // Taken once into a local, so that the test for an error and the text answered below come from
    // the same reading.
    const std::optional<std::string> error = writer.lastError();
    return Json{{"mode", rawValue(TerminalHistoryWriter::currentMode())},
                {"retentionDays", TerminalHistoryWriter::retentionDays()},
                {"recording", ScrollbackRecorder::shared().historyEnabled()},
                {"root", writer.root().string()},
                {"lastError", error ? Json(*error) : Json()}};
  });
}

}  // namespace vorlix::ui
