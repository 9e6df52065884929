#pragma once

#include <oleacc.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_table.h"
#include "forms/form.h"
#include "forms/label.h"

// The window's children as the control table gives them: child ids 1 to N in the table's order, and after
// them the never-drawn alert.
constexpr long kLabelChildren = static_cast<long>(std::size(app::kLabelTable));
constexpr long kAlert = kLabelChildren + 1;

consteval long ChildIdOf(std::string_view control) {
  for (std::size_t i = 0; i < std::size(app::kLabelTable); ++i)
    if (control == app::kLabelTable[i].name) return static_cast<long>(i) + 1;
  throw "no such control";
}

struct ChildAtStart {
  long role;
  std::string name;
  std::optional<std::string> value;
  std::optional<std::string> action;
};

// Each label's child as the program starts: its role, the name the forms layer gives the label built from its
// row, its text as the value of a display and the one action of a button.
inline std::vector<ChildAtStart> ChildrenAtStart() {
  forms::Form form{{"Children", {1, 1}, "", ""}};
  std::vector<std::unique_ptr<forms::Label>> labels;
  std::vector<ChildAtStart> children;
  for (const forms::LabelSpec& row : app::kLabelTable) {
    const forms::Label& label = *labels.emplace_back(std::make_unique<forms::Label>(form, row));
    const bool button = row.accessible.role == forms::AccessibleRole::PushButton;
    children.push_back({button ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_STATICTEXT, label.accessibleName(),
                        button ? std::nullopt : std::optional<std::string>(row.text),
                        row.accessible.action == forms::AccessibleAction::Press
                            ? std::optional<std::string>("Press")
                            : std::nullopt});
  }
  return children;
}
