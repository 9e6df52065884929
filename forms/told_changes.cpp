#include "forms/told_changes.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/label.h"

namespace forms {

ToldChanges::ToldChanges(const Form& form) {
  for (const Label* label : form.labels())
    if (label->accessible().changes == AccessibleChanges::Told) told_.emplace_back(label, label->text());
}

bool ToldChanges::note(const Label& label) {
  const auto found =
      std::find_if(told_.begin(), told_.end(), [&](const auto& entry) { return entry.first == &label; });
  if (found == told_.end()) return false;
  const auto index = static_cast<std::size_t>(found - told_.begin());
  if (std::find(pending_.begin(), pending_.end(), index) != pending_.end()) return false;
  pending_.push_back(index);
  return pending_.size() == 1;
}

std::vector<ToldChanges::Change> ToldChanges::take() {
  std::vector<Change> changes;
  for (const std::size_t index : pending_) {
    auto& [label, lastTold] = told_[index];
    if (label->text() == lastTold) continue;
    changes.push_back({label, lastTold});
    lastTold = label->text();
  }
  pending_.clear();
  return changes;
}

}  // namespace forms
