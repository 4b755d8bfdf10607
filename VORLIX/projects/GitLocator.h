#pragma once

// Where git is looked for: a few install places, then what `which git`
// finds in an environment. The application looks in the system's places;
// tests hand in places and an environment where nothing is, so "no git"
// is tried without touching the machine.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

struct GitLocator {
  std::vector<std::string> installPlaces;
  // None: `which` sees our environment; else exactly this one.
  std::optional<std::map<std::string, std::string>> whichEnvironment;

  // The usual install places and our own environment.
  static const GitLocator& system();

  // The first executable install place, else what `which git` names (3
  // seconds at most); none when git is not installed. Blocking.
  std::optional<std::string> locate() const;
};

}  // namespace vorlix
