// The key path's lookups in the default bindings: a key press looks its
// trigger up several times (physical key, code point, catch_all), found or not.

#include <benchmark/benchmark.h>

#include "config/Keybinds.h"
#include "input/Trigger.h"

namespace {

using nimbrel::input::Binding::Trigger;

void lookup(benchmark::State& state, const char* text) {
  nimbrel::config::Keybinds keybinds(nimbrel::heapAllocator());
  if (!keybinds.addDefaults()) state.SkipWithError("defaults failed");
  const Trigger trigger = *Trigger::parse(text);
  for (auto _ : state) benchmark::DoNotOptimize(keybinds.set().get(trigger));
}

BENCHMARK_CAPTURE(lookup, bound_letter, "super+c");
BENCHMARK_CAPTURE(lookup, bound_physical, "super+digit_1");
BENCHMARK_CAPTURE(lookup, unbound_letter, "ctrl+x");
BENCHMARK_CAPTURE(lookup, unbound_folded, "super+\xc3\x9f");  // U+00DF, through the folding table

}  // namespace
