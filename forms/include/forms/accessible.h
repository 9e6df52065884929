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
  Count,   // the label's text, a number, with what it counts: "12 seconds", "1 second"
};

// Whether a change of the label's text is told to assistive technology as it happens, or only read when
// asked for.
enum class AccessibleChanges {
  ReadOnDemand,
  Told,
};

struct AccessibleSpec {
  AccessibleRole role = AccessibleRole::StaticText;
  const char* name = "";  // for a count, what it counts, as said of any number but one
  AccessibleNaming naming = AccessibleNaming::Fixed;
  AccessibleAction action = AccessibleAction::None;
  AccessibleChanges changes = AccessibleChanges::ReadOnDemand;
  const char* nameOfOne = "";  // for a count, what it counts, as said of one
};

// What a screen reader announces when a timer starts and when it stops, once each; nothing where empty.
struct AccessibleAnnouncements {
  const char* started = "";
  const char* stopped = "";
};

// What a screen reader announces of a click on a label that starts or stops no timer, though a sighted user
// sees it answered.
struct ClickAnnouncement {
  const char* label;  // the label's name
  const char* words;
};

// How the form's window is presented to a screen reader; its title is the window system's.
struct AccessibleWindowSpec {
  const char* name = "";
  const char* description = "";
};

}  // namespace forms
