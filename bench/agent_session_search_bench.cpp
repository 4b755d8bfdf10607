// The content stage of the chat search over 2,000 stored chats of 40
// messages each (made once from a fixed seed in a temporary folder), with a
// query that only the oldest 1 % of them hold, so that every chat is a
// candidate and nearly all are read before the hits are found; beside it,
// in the same run, the floor: reading the same files and parsing them with
// nlohmann, without decoding into the records or matching. Counters:
// seconds per search of the content stage cold (chat files read) and warm
// (every chat in a copy of the pending writes), the floor's seconds, and
// vs_floor, the stage's time over the floor's. The title stage alone is
// timed over the same index.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "agent/store/AgentSessionSearch.h"
#include "agent/store/AgentSessionSearchText.h"
#include "agent/store/AgentSessionStore.h"
#include "base/SharedJSONCoders.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vorlix::AgentSession;
using vorlix::AgentSessionMeta;
using vorlix::AgentSessionStore;

constexpr int chat_count = 2000;
constexpr int messages_per_chat = 40;
constexpr int holders = chat_count / 100;
constexpr std::string_view query = "Zephyrine";

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What chats say: questions, explanations with code, and one sentence in
// ten that is not ASCII.
std::string sentence(std::mt19937& random) {
  const auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
  switch (below(10)) {
    case 0:
      return fmt::format("Die Übersetzung für „naïve café“ steht in Zeile {} — 日本語もOK. ", below(900));
    case 1:
      return fmt::format("Can you check why `test_case_{}` fails after the last merge? ", below(5000));
    case 2:
      return fmt::format("The function `parseHeader` in src/module{}/file{}.cpp returns early when the buffer is "
                         "empty, so the caller never sees the error. ",
                         below(40), below(200));
    case 3:
      return "```cpp\nconst auto total = std::accumulate(values.begin(), values.end(), 0);\n```\n";
    case 4:
      return fmt::format("I ran the build with {} jobs and it took {} seconds; the warnings are unrelated. ",
                         below(16), below(600));
    default:
      return fmt::format("Next I will update the {} handler and rerun the {} suite to confirm the fix. ",
                         below(2) == 0 ? "request" : "response", below(2) == 0 ? "unit" : "integration");
  }
}

std::string paragraph(std::mt19937& random, int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) text += sentence(random);
  return text;
}

std::string toolResult(std::mt19937& random) {
  std::string text;
  const int lines = 10 + static_cast<int>(random() % 20);
  for (int line = 0; line < lines; ++line) {
    text += fmt::format("src/module{}/file{}.cpp:{}:{}: warning: unused variable 'x{}' [-Wunused-variable]\n",
                        random() % 40, random() % 200, random() % 3000, random() % 80, random() % 50);
  }
  return text;
}

AgentSession madeChat(std::mt19937& random, int position, bool holdsQuery) {
  AgentSession session;
  session.meta.title = fmt::format("Fix the flaky build {}", position);
  session.meta.model = vorlix::AgentModel::fromStorageKey("gpt-4o");
  // The first chats are the oldest.
  session.meta.createdAt = vorlix::Date::fromSecondsSince1970(1.7e9 + position * 60.0);
  session.meta.updatedAt = session.meta.createdAt;
  for (int m = 0; m < messages_per_chat; ++m) {
    vorlix::AgentMessage message;
    message.timestamp = session.meta.updatedAt;
    const bool reply = m % 2 == 1;
    message.role = reply ? vorlix::AgentRole::assistant : vorlix::AgentRole::user;
    message.text = paragraph(random, reply ? 6 : 2);
    if (reply && m % 4 == 1) {
      vorlix::AgentToolCall call;
      call.id = fmt::format("call_{}_{}", position, m);
      call.name = "read_file";
      call.inputJSON = fmt::format(R"({{"path":"src/module{}/file{}.cpp","line":{}}})", random() % 40, random() % 200,
                                   random() % 3000);
      call.originalInputJSON = call.inputJSON;
      call.status = vorlix::AgentToolStatus::completed;
      call.resultText = toolResult(random);
      message.toolCalls.push_back(std::move(call));
    }
    session.messages.push_back(std::move(message));
  }
  if (holdsQuery) session.messages[messages_per_chat - 3].text += "The zephyrine cache was the culprit.";
  session.meta.messageCount = messages_per_chat;
  return session;
}

// The chats on disk, their index and every chat in memory, made once and
// removed when the process ends.
struct Chats {
  Chats() {
    char name[] = "/tmp/agent-session-search-bench-XXXXXX";
    folder = ::mkdtemp(name);
    std::mt19937 random(272);
    for (int position = 0; position < chat_count; ++position) {
      AgentSession session = madeChat(random, position, position < holders);
      const std::string bytes = *vorlix::sharedISO8601Encoder.encode(session);
      std::ofstream(fileOf(session.meta.id), std::ios::binary) << bytes;
      totalBytes += bytes.size();
      index.push_back(session.meta);
      sessions.emplace(session.meta.id, std::move(session));
    }
    candidates = vorlix::matchTitles(index, vorlix::AgentSessionSearchScope::all(), prepared, 80, false).candidates;
  }
  ~Chats() { fs::remove_all(folder); }

  fs::path fileOf(const vorlix::UUID& id) const { return folder / (id.string() + ".json"); }

  fs::path folder;
  std::vector<AgentSessionMeta> index;
  std::vector<AgentSessionMeta> candidates;
  std::map<vorlix::UUID, AgentSession> sessions;
  std::string prepared = *vorlix::preparedSearchQuery(query);
  std::size_t totalBytes = 0;
};

const Chats& chats() {
  static const Chats made;
  return made;
}

// The floor: every candidate's file read and parsed, nothing else.
double floorSeconds(const Chats& chats) {
  const Clock::time_point start = Clock::now();
  for (const AgentSessionMeta& meta : chats.candidates) {
    const std::optional<std::string> bytes = vorlix::readChatFile(chats.fileOf(meta.id));
    benchmark::DoNotOptimize(nlohmann::json::parse(*bytes));
  }
  return seconds(start);
}

void contentStage(benchmark::State& state, bool warm) {
  const Chats& made = chats();
  const std::map<vorlix::UUID, AgentSession> none;
  const std::map<vorlix::UUID, AgentSession>& pending = warm ? made.sessions : none;
  const AgentSessionStore::ChatFileReader chatFile = [&made](const vorlix::UUID& id) {
    return vorlix::readChatFile(made.fileOf(id));
  };
  double stage = 0, floor = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const AgentSessionStore::DetachedResult result =
        AgentSessionStore::searchSessionBodies(made.candidates, pending, none, made.prepared, 80, chatFile);
    stage += seconds(start);
    if (result.matched.size() != holders || result.failures != 0) {
      state.SkipWithError(fmt::format("{} hits, {} failures", result.matched.size(), result.failures).c_str());
      return;
    }
    floor += floorSeconds(made);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["stage_s"] = stage / runs;
  state.counters["floor_s"] = floor / runs;
  state.counters["vs_floor"] = stage / floor;
  state.counters["MiB"] = static_cast<double>(made.totalBytes) / (1 << 20);
}

void BM_ContentStageCold(benchmark::State& state) { contentStage(state, false); }
void BM_ContentStageWarm(benchmark::State& state) { contentStage(state, true); }

void BM_TitleStage(benchmark::State& state) {
  const Chats& made = chats();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        vorlix::matchTitles(made.index, vorlix::AgentSessionSearchScope::all(), made.prepared, 80, false));
  }
  state.counters["chats"] = chat_count;
}

BENCHMARK(BM_TitleStage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContentStageCold)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ContentStageWarm)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
