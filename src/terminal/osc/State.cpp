#include "terminal/osc/State.h"

#include <array>

namespace nimbrel::terminal::osc {

namespace {

struct StateInfo {
  std::string_view name;
  unsigned number;
  Family family;
};

constexpr std::array states = {StateInfo{"start", 0, Family::none}, StateInfo{"invalid", 0, Family::none},
#define NIMBREL_OSC_STATE_INFO(number, family) StateInfo{#number, number, Family::family},
                               NIMBREL_OSC_NUMBER_STATES(NIMBREL_OSC_STATE_INFO)
#undef NIMBREL_OSC_STATE_INFO
};

static_assert(states.size() == 47);

const StateInfo& info(State state) { return states[std::size_t(state)]; }

}  // namespace

std::string_view stateName(State state) noexcept { return info(state).name; }

Family stateFamily(State state) noexcept { return info(state).family; }

unsigned stateNumber(State state) noexcept { return info(state).number; }

State afterDigit(State state, char digit) noexcept {
  // Numbers are at most four digits long, so the name fits in a small buffer.
  std::array<char, 8> digits{};
  const std::string_view read = state == State::start ? std::string_view() : stateName(state);
  if (read.size() + 1 > digits.size()) return State::invalid;
  read.copy(digits.data(), read.size());
  digits[read.size()] = digit;
  const std::string_view name(digits.data(), read.size() + 1);
  for (std::size_t i = std::size_t(State::invalid) + 1; i < states.size(); ++i) {
    if (states[i].name == name) return State(i);
  }
  return State::invalid;
}

}  // namespace nimbrel::terminal::osc
