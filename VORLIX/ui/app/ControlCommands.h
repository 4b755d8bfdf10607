#pragma once

// The test control's built-in commands, and the "state" read-out.

#include <span>
#include <string_view>

#include "ui/app/TestControl.h"

namespace vorlix::ui {

class WindowWatch;

struct BuiltinCommand {
  std::string_view name;
  void (*run)(const Json& request, WindowWatch& windows, TestControl::Reply reply);
};

std::span<const BuiltinCommand> builtinCommands();

Json failure(std::string_view error);

}  // namespace vorlix::ui
