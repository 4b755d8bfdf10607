/*
 * Checks the conversion in both directions with tables of cases. Outgoing records are read back
 * through viewOf while they are still alive; incoming ones start from the core's default record,
 * get one change and are compared as whole configurations.
 */
#include "bridge/SurfaceConfiguration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// What the core record holds, read back into plain values.
struct CoreView {
  // The numbers start at -1, a value none of the cases expects, so a field left unread would fail.
  float fontSize = -1;
  // A borrowed pointer, which the test only compares with null.
  const char* workingDirectory = nullptr;
  Pairs environment;
  bool waitAfterCommand = false;
  int32_t context = -1;
};

// The host refers to the queue, so the queue is declared first. The pairs are copied into strings
// inside the callback because the record's array is gone once it returns.
CoreView viewOf(const SurfaceConfiguration& configuration) {
  ManualMainQueue queue;
  SurfaceHost host(queue);
  return configuration.withCoreConfiguration(host, [&host](const nimbrel_surface_config_s& record) {
    CoreView view;
    view.fontSize = record.font_size;
    view.workingDirectory = record.working_directory;
    for (std::size_t i = 0; i < record.env_var_count; ++i) {
      view.environment.emplace_back(record.env_vars[i].key, record.env_vars[i].value);
    }
    view.waitAfterCommand = record.wait_after_command;
    view.context = record.context;
    // The surface's userdata must be the host itself, as SurfaceHost::fromUserdata casts it
    // straight back.
    EXPECT_EQ(record.userdata, &host);
    return view;
  });
}

TEST(SurfaceConfiguration, ToTheCoreRecord) {
  struct Case {
    const char* what;
    SurfaceConfiguration configuration;
    float fontSize;
    Pairs environment;
  };
  SurfaceConfiguration sized;
  sized.fontSize = 13;
  SurfaceConfiguration three;
  // The last value is not ASCII, to show that text passes through unchanged.
  three.environmentVariables = {{"A", "1"}, {"B", "two"}, {"C", "é"}};
  const std::vector<Case> cases = {
      {"the defaults: no size, no pairs", SurfaceConfiguration(), 0, {}},
      {"a font size", sized, 13, {}},
      {"three pairs, key by value", three, 0, {{"A", "1"}, {"B", "two"}, {"C", "é"}}},
  };
  for (const Case& c : cases) {
    const CoreView view = viewOf(c.configuration);
    EXPECT_EQ(view.fontSize, c.fontSize) << c.what;
    EXPECT_EQ(view.environment, c.environment) << c.what;
    EXPECT_EQ(view.workingDirectory, nullptr) << c.what;
    EXPECT_EQ(view.context, NIMBREL_SURFACE_CONTEXT_WINDOW) << c.what;
  }
}

TEST(SurfaceConfiguration, FromTheCoreRecord) {
  // In the bad value the first byte opens a two-byte UTF-8 sequence that the second cannot
  // continue. The records keep pointers to both arrays, so these must live until the final loop.
  nimbrel_env_var_s with_bad_value[] = {{"KEPT", "yes"}, {"BAD", "\xc3\x28"}, {"ALSO", "kept"}};
  nimbrel_env_var_s repeated[] = {{"K", "first"}, {"K", "second"}};

  struct Case {
    const char* what;
    nimbrel_surface_config_s record;
    SurfaceConfiguration expected;
  };
  std::vector<Case> cases;
  // Each case gives two edits, one to the incoming record and one to the expected result; a field
  // that neither touches must come out at its default.
  const auto add = [&cases](const char* what, auto change_record, auto change_expected) {
    Case c{what, nimbrel_surface_config_new(), SurfaceConfiguration()};
    // The default record's size of 0 arrives as a present value, while a default configuration has
    // none.
    c.expected.fontSize = 0;
    change_record(c.record);
    change_expected(c.expected);
    cases.push_back(c);
  };
  // The count alone must not lead to a read through the null array.
  add("a two-pair count without pairs gives none", [](auto& r) { r.env_var_count = 2; }, [](auto&) {});
  add("a pair whose value is not UTF-8 is left out",
      [&](auto& r) {
        r.env_vars = with_bad_value;
        r.env_var_count = 3;
      },
      [](auto& e) { e.environmentVariables = {{"KEPT", "yes"}, {"ALSO", "kept"}}; });
  add("a later pair replaces an earlier one with its key",
      [&](auto& r) {
        r.env_vars = repeated;
        r.env_var_count = 2;
      },
      [](auto& e) { e.environmentVariables = {{"K", "second"}}; });
  add("initial input and waiting are not carried over",
      [](auto& r) {
        r.initial_input = "ls\n";
        r.wait_after_command = true;
      },
      [](auto&) {});
  // Nothing is edited, so this compares the bare defaults of both sides.
  add("a null working directory is absent, a size of 0 present", [](auto&) {}, [](auto&) {});
  add("the text fields and context are copied",
      [](auto& r) {
        r.working_directory = "/tmp";
        r.command = "vim";
        r.font_size = 13;
        r.context = NIMBREL_SURFACE_CONTEXT_SPLIT;
      },
      [](auto& e) {
        e.workingDirectory = "/tmp";
        e.command = "vim";
        e.fontSize = 13;
        e.context = NIMBREL_SURFACE_CONTEXT_SPLIT;
      });
  // The last byte can occur nowhere in UTF-8, so the whole path is dropped, not cut short.
  add("a working directory that is not UTF-8 is absent", [](auto& r) { r.working_directory = "/tmp/\xff"; },
      [](auto&) {});

  for (const Case& c : cases) EXPECT_EQ(SurfaceConfiguration(c.record), c.expected) << c.what;
}

}  // namespace
}  // namespace vorlix
