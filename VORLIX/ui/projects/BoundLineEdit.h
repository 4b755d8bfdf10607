#pragma once

// A line edit that shows an owner's text: the owner's changes replace what
// it shows, and each edit by the user goes to `edited`. The owner's text
// outlives the field.

#include <functional>
#include <string>

#include <QtWidgets/QLineEdit>

#include "base/Connection.h"
#include "base/Published.h"

namespace vorlix::ui {

class BoundLineEdit final : public QLineEdit {
 public:
  BoundLineEdit(Published<std::string>& text, std::function<void(std::string)> edited, QWidget* parent = nullptr);

 private:
  Connection owner_text_;
};

}  // namespace vorlix::ui
