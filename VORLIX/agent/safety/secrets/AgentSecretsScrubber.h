#pragma once

// The built-in secret rules and what is done with findings: matching the
// rules over a text, merging overlapping findings of several detectors, and
// replacing every finding of a text by a "[REDACTED:kind]" marker.
//
//   const AgentSecretsScrubber::Scrubbed clean = AgentSecretsScrubber::scrub(toolResult);
//   // clean.text has each secret as "[REDACTED:<kind>]"; clean.count markers
//
// Any thread; which detectors a scrub consults depends on the calling
// thread (see AgentSecretDetectorRegistry::findings).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/safety/secrets/AgentSecretFinding.h"
#include "base/IcuRegex.h"

namespace vorlix::AgentSecretsScrubber {

struct Rule {
  // The finding's kind.
  std::string name;
  IcuRegex regex;
  // The group whose range is the secret; none: the whole match.
  std::optional<std::size_t> captureGroup;
  // Where its matches can begin, so that only those places are tried; the
  // matches are the same as a search's. One of these texts begins each, or
  // with none, a place of `secretNameStarts`, or with neither, any place.
  std::vector<std::u16string> prefixes;
  bool startsAtSecretName = false;
};

// The compiled rules in table order, built once; a pattern ICU refuses is
// left out.
const std::vector<Rule>& rules();

// The raw findings of the rules, in rule order and within a rule in match
// order; not merged.
std::vector<AgentSecretFinding> ruleMatches(std::u16string_view text);

// Overlapping findings joined into one labelled by the longer, touching
// ones kept apart; ordered by descending location.
std::vector<AgentSecretFinding> mergeOverlapping(std::vector<AgentSecretFinding> findings);

struct Scrubbed {
  std::string text;
  // Markers put in.
  int count = 0;

  friend bool operator==(const Scrubbed&, const Scrubbed&) = default;
};

// The text with every finding of the detectors that apply on this thread
// replaced by its marker; a text without findings comes back unchanged.
Scrubbed scrub(std::string_view text);
// The same with findings already made, ordered by descending location, as
// `mergeOverlapping` orders them.
std::u16string replaceFindings(std::u16string text, const std::vector<AgentSecretFinding>& findings, int& count);

}  // namespace vorlix::AgentSecretsScrubber
