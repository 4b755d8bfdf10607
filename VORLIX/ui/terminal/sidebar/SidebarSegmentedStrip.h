#pragma once

// The sidebars' compact picker: a segmented control over a list of values,
// bound two ways to a selection. An update relabels only the segments
// whose text changed, after fixing the number of segments, and always sets
// the tooltips; the selected segment is the first holding the bound value,
// none when the value is not among them. A click writes its segment's value
// through the binding; either way the strip then shows what the binding
// holds.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/terminal/sidebar/SegmentedControl.h"

namespace vorlix::ui {

template <class Value>
class SidebarSegmentedStrip final : public SegmentedControl {
 public:
  struct Binding {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
  };
  using Label = std::function<std::string(const Value&)>;
  using ToolTip = std::function<std::optional<std::string>(const Value&)>;

  SidebarSegmentedStrip(std::vector<Value> values, Binding selection, Label label, ToolTip toolTip,
                        const std::string& accessibilityLabel, QWidget* parent = nullptr)
      : SegmentedControl(parent), label_(std::move(label)), tool_tip_(std::move(toolTip)) {
    setAccessibleName(QString::fromStdString(accessibilityLabel));
    setAction([this] { segmentChanged(); });
    updateValues(std::move(values), std::move(selection));
  }

  void updateValues(std::vector<Value> values, Binding selection) {
    values_ = std::move(values);
    binding_ = std::move(selection);
    const int count = static_cast<int>(values_.size());
    if (segmentCount() != count) setSegmentCount(count);
    for (int segment = 0; segment < count; ++segment) {
      const Value& value = values_[static_cast<std::size_t>(segment)];
      const QString text = QString::fromStdString(label_(value));
      if (label(segment) != text) setLabel(segment, text);
      const std::optional<std::string> tip = tool_tip_(value);
      setToolTip(segment, tip ? std::optional(QString::fromStdString(*tip)) : std::nullopt);
    }
    synchroniseSelection();
  }

  // What a click does, with the segment it left selected.
  void segmentChanged() {
    const int segment = selectedSegment();
    if (segment >= 0 && segment < static_cast<int>(values_.size()) && binding_.set) {
      // A copy: writing may lead to an update that replaces the binding.
      const Binding binding = binding_;
      binding.set(values_[static_cast<std::size_t>(segment)]);
    }
    // The control shows what the binding holds, whatever the click did.
    synchroniseSelection();
  }

  const std::vector<Value>& values() const { return values_; }

 private:
  void synchroniseSelection() {
    int wanted = -1;
    if (binding_.get) {
      const Value selected = binding_.get();
      const auto found = std::ranges::find(values_, selected);
      if (found != values_.end()) wanted = static_cast<int>(found - values_.begin());
    }
    if (selectedSegment() != wanted) setSelectedSegment(wanted);
  }

  Label label_;
  ToolTip tool_tip_;
  std::vector<Value> values_;
  Binding binding_;
};

}  // namespace vorlix::ui
