#pragma once

// What the application has added to the test control: commands, read-outs
// of "state", the tabs of a window and the rows of a pane. Each name is
// claimed once at its level, the built-in ones included.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/app/TestControl.h"

namespace vorlix::ui {

template <typename Provider>
using Providers = std::vector<std::pair<std::string, Provider>>;

struct ControlRegistry {
  static ControlRegistry& shared();

  std::map<std::string, TestControl::Command> commands;
  std::map<std::string, TestControl::PaneCommand> pane_commands;
  Providers<std::function<Json()>> state;
  Providers<std::function<Json(QWidget*)>> window;
  Providers<std::function<Json(QWidget*)>> tab;
  Providers<std::function<Json(QWidget*)>> pane;
  std::function<std::vector<TestControl::Tab>(QWidget*)> tabs;
  std::function<std::vector<std::string>(QWidget*)> pane_rows;
};

// Aborts with a message when `name` is already taken among `taken`.
void claimName(std::set<std::string>& taken, const std::string& name, const char* what);

}  // namespace vorlix::ui
