#pragma once

// A chat's persona as the system context reads it: its name and its own
// system prompt.

#include <string>

namespace vorlix {

struct AgentPersona {
  std::string name;
  std::string systemPrompt;
  friend bool operator==(const AgentPersona&, const AgentPersona&) = default;
};

}  // namespace vorlix
