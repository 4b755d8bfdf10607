#pragma once

// The agent settings, once global and once per project, as the session
// store keeps them. Its fields come with the project settings file; until
// then every value is the default one.

namespace vorlix {

struct ProjectAgentSettings {
  friend bool operator==(const ProjectAgentSettings&, const ProjectAgentSettings&) = default;
};

}  // namespace vorlix
