/*
 * Exercises emission while the slot list changes under it: slots that connect, disconnect, emit
 * again or destroy the signal from inside a call. Most slots append to a list of calls, so order
 * and omissions show in one comparison. The connections are kept in variables because giving one
 * up disconnects its slot.
 */
#include "base/Signal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

TEST(Signal, CallsSlotsInConnectionOrderWithTheArguments) {
  Signal<int, const std::string&> signal;
  std::vector<std::string> calls;
  const Connection first = signal.connect([&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
  const Connection second = signal.connect([&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); });
  signal.emit(7, "x");
  EXPECT_THAT(calls, ElementsAre("ax7", "bx7"));
}

// The emission takes its slot count before the first call, so the slot appended meanwhile lies
// beyond its end. The second emission adds a further slot, which likewise is not called yet.
TEST(Signal, ASlotConnectedDuringAnEmissionIsCalledFromTheNextOne) {
  Signal<> signal;
  std::vector<std::string> calls;
  std::vector<Connection> added;
  const Connection adder = signal.connect([&] {
    calls.push_back("adder");
    added.push_back(signal.connect([&] { calls.push_back("added"); }));
  });
  signal.emit();
  EXPECT_THAT(calls, ElementsAre("adder"));
  calls.clear();
  signal.emit();
  EXPECT_THAT(calls, ElementsAre("adder", "added"));
}

TEST(Signal, ASlotDisconnectedDuringAnEmissionIsNotCalledAfterIt) {
  Signal<> signal;
  std::vector<std::string> calls;
  std::optional<Connection> later;
  const Connection first = signal.connect([&] {
    calls.push_back("first");
    later.reset();
  });
  later = signal.connect([&] { calls.push_back("later"); });
  const Connection last = signal.connect([&] { calls.push_back("last"); });
  signal.emit();
  EXPECT_THAT(calls, ElementsAre("first", "last"));
}

TEST(Signal, ASlotMayDisconnectItselfWhileItRuns) {
  Signal<> signal;
  int calls = 0;
  std::optional<Connection> self;
  self = signal.connect([&] {
    // The entry is marked as disconnected, but the emission holds its own reference to it, so the
    // captured variables are still there for the next line.
    ++calls;
    // Its own closure must stay alive until it returns.
    self.reset();
    ++calls;
  });
  signal.emit();
  signal.emit();
  // Both increments come from the first emission; the second finds no slot.
  EXPECT_EQ(calls, 2);
}

TEST(Signal, AConnectionOutlivesItsSignal) {
  std::optional<Connection> connection;
  {
    Signal<> signal;
    connection = signal.connect([] {});
  }
  // The slot list is gone or marked dead by now, and disconnecting must still be harmless.
  connection->disconnect();
  connection.reset();
}

TEST(Signal, ASlotMayDestroyTheSignalThatCallsIt) {
  auto signal = std::make_unique<Signal<>>();
  std::vector<std::string> calls;
  const Connection first = signal->connect([&] {
    calls.push_back("first");
    // The running emission shares ownership of the slot list and sees it marked as no longer
    // alive, so it ends before the second slot.
    signal.reset();
  });
  const Connection second = signal->connect([&] { calls.push_back("second"); });
  signal->emit();
  EXPECT_THAT(calls, ElementsAre("first"));
}

TEST(Signal, AMovedConnectionKeepsTheSlotAndTheMovedFromOneNothing) {
  Signal<> signal;
  int calls = 0;
  Connection moved;
  {
    Connection original = signal.connect([&] { ++calls; });
    moved = std::move(original);
  }
  signal.emit();
  EXPECT_EQ(calls, 1);
  // Assigning an empty connection gives up the one held, which disconnects the slot.
  moved = Connection();
  signal.emit();
  EXPECT_EQ(calls, 1);
}

// The outer call records 1, the inner one 11, and then the second slot is disconnected. Its entry
// stays in the list until the outer emission ends, so the positions of both loops remain valid
// while they skip it.
TEST(Signal, NestedEmissionsKeepTheirOwnPlaces) {
  Signal<int> signal;
  std::vector<int> calls;
  std::optional<Connection> second;
  const Connection first = signal.connect([&](int depth) {
    calls.push_back(depth * 10 + 1);
    if (depth == 0) signal.emit(1);
    // Disconnected in the inner emission: the outer one must not call it.
    second.reset();
  });
  second = signal.connect([&](int depth) { calls.push_back(depth * 10 + 2); });
  signal.emit(0);
  EXPECT_THAT(calls, ElementsAre(1, 11));
  calls.clear();
  signal.emit(0);
  EXPECT_THAT(calls, ElementsAre(1, 11));
}

TEST(Signal, DisconnectedSlotsAreReleased) {
  Signal<> signal;
  auto token = std::make_shared<int>(0);
  std::optional<Connection> connection = signal.connect([token] {});
  EXPECT_EQ(token.use_count(), 2);
  connection.reset();
  // With no emission running, the entry is erased at once, and the closure's copy of the token
  // goes with it.
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace vorlix
