#pragma once

namespace forms {

// What assistive technology (a screen reader) is told about a label; each host translates it to its
// system's accessibility interfaces.
enum class AccessibleRole {
  StaticText,  // read out: its text is the label's text
  PushButton,  // operated: its action runs the label's Click
};

enum class AccessibleAction {
  None,
  Press,  // the one action of a push button
};

// How the label's name is made.
enum class AccessibleNaming {
  Fixed,   // always the given name
  ByText,  // the label's own text, and the given name while the text is empty
};

// Whether a change of the label's text is told to assistive technology as it happens, or only read when
// asked for.
enum class AccessibleChanges {
  ReadOnDemand,
  Told,
};

struct AccessibleSpec {
  AccessibleRole role = AccessibleRole::StaticText;
  const char* name = "";
  AccessibleNaming naming = AccessibleNaming::Fixed;
  AccessibleAction action = AccessibleAction::None;
  AccessibleChanges changes = AccessibleChanges::ReadOnDemand;
};

}  // namespace forms
