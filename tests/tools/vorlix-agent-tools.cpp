// vorlix-agent-tools: the agent's tool layer over the test desktop, one JSON
// request a line on standard input and one compact JSON answer a line on
// standard output, {"ok":true,…} or {"ok":false,"error":what}. The panes
// are live, on a virtual main queue that each line runs until idle; the
// user defaults and the project store are those of the environment's XDG
// folders. Exit 0 at the end of the input.
//
// Tool names: see vorlix-agent-tools-names.cpp; projects, tabs and the
// context of a call: see vorlix-agent-tools-context.cpp; images: see
// vorlix-agent-tools-images.cpp, fitted by Qt's image plug-ins offscreen as
// in the application; the read-file cache: see vorlix-agent-tools-files.cpp;
// the fixed prompt, the agent guide and the browser tab pins: see
// vorlix-agent-tools-guide.cpp; running tool calls: see
// vorlix-agent-tools-execute.cpp; terminal panes as the tools see them: see
// vorlix-agent-tools-panes.cpp; stored tool calls, record words and the tool
// policy: see vorlix-agent-tools-records.cpp; the system context of a model
// request and its estimate: see vorlix-agent-tools-system.cpp.

#include "vorlix-agent-tools.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <QtGui/QGuiApplication>

#include "base/AgentJSONValue.h"
#include "base/BlockingPool.h"
#include "base/MainThread.h"
#include "ui/platform/QtImageTranscoder.h"

namespace {

using nlohmann::json;

constexpr std::optional<json> (*request_groups[])(const json&, ToolsDesktop&) = {
    answerNameRequest, answerContextRequest, answerImageRequest, answerFileRequest,
    answerGuideRequest, answerExecuteRequest, answerPaneRequest, answerRecordRequest,
    answerSystemContextRequest};

json answer(const std::string& line, ToolsDesktop& desktop) {
  const json request = json::parse(line, nullptr, false);
  if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
    throw BadRequest("a request is one line of JSON, an object with an op");
  }
  for (const auto group : request_groups) {
    if (std::optional<json> answered = group(request, desktop)) {
      answered->emplace("ok", true);
      return *answered;
    }
  }
  throw BadRequest("unknown op " + request["op"].get<std::string>());
}

}  // namespace

ToolsDesktop::ToolsDesktop() { projects.store.installAsDirectory(); }

// Work the stores left on the blocking pool (the project kinds' probes) would
// otherwise run on while the process exits and its libraries unload.
ToolsDesktop::~ToolsDesktop() {
  windows.queue.runUntil([] { return vorlix::BlockingPool::shared().inFlight() == 0; });
  vorlix::ProjectDirectory::install(nullptr);
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const QGuiApplication application(argc, argv);
  const vorlix::ui::QtImageTranscoder imageTranscoder;
  vorlix::MainThread::adopt();
  ToolsDesktop desktop;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    json reply;
    desktop.recordPaneInput();
    try {
      reply = answer(line, desktop);
    } catch (const BadRequest& failure) {
      reply = {{"ok", false}, {"error", failure.what()}};
    } catch (const json::exception& failure) {
      reply = {{"ok", false}, {"error", failure.what()}};
    }
    desktop.windows.queue.runUntilIdle();
    std::cout << vorlix::compactJson(reply) << '\n' << std::flush;
  }
  return 0;
}
