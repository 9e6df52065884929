#pragma once

#include <string>
#include <utility>
#include <vector>

namespace forms {

class Form;
class Label;

// The text changes a host tells assistive technology about: only of the labels whose changes are told, and
// only once the event that made them is handled, so a carry's passing "60" is never told and a label written
// twice in one event is told once.
class ToldChanges {
 public:
  struct Change {
    const Label* label;
    std::string before;  // the text last told
  };

  explicit ToldChanges(const Form& form);

  // From the host's textChanged. True for the first change since the last take(): the host then schedules
  // one.
  bool note(const Label& label);
  // The changes since the last take(), each label once; a label back at the text last told is left out.
  std::vector<Change> take();

 private:
  std::vector<std::pair<const Label*, std::string>> told_;  // each told label with its text as last told
  std::vector<std::size_t> pending_;                        // indices into told_
};

}  // namespace forms
