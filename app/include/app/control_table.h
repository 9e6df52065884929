#pragma once

#include <cstddef>
#include <string_view>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/timer.h"

namespace app {

inline constexpr forms::Font kTahoma9{"Tahoma", 9};
inline constexpr forms::Font kInterfaceFont{};

// The window's controls, in pixels of the skin picture, and what a screen reader is told of each. A display
// is read as its number with what it counts ("12 seconds"). Of the displays only the seconds and minutes
// tell their changes (each less than once a second); the ticks, 50 a second, are read when asked for.
inline constexpr auto kStaticText = forms::AccessibleRole::StaticText;
inline constexpr auto kPushButton = forms::AccessibleRole::PushButton;
inline constexpr auto kFixed = forms::AccessibleNaming::Fixed;
inline constexpr auto kByText = forms::AccessibleNaming::ByText;
inline constexpr auto kCount = forms::AccessibleNaming::Count;
inline constexpr auto kNoAction = forms::AccessibleAction::None;
inline constexpr auto kPress = forms::AccessibleAction::Press;
inline constexpr auto kTold = forms::AccessibleChanges::Told;
inline constexpr auto kOnDemand = forms::AccessibleChanges::ReadOnDemand;

// clang-format off
inline constexpr forms::LabelSpec kLabelTable[] = {
    // name       left  top  width height  text  font            cursor over it  accessible: role, name,    named by  action     changes    of one
    {"lblmin",    {192, 216, 17, 17},      "0",  kTahoma9,       {},             {kStaticText, "minutes",    kCount,   kNoAction, kTold,     "minute"}},
    {"lblsec",    {232, 216, 17, 17},      "0",  kTahoma9,       {},             {kStaticText, "seconds",    kCount,   kNoAction, kTold,     "second"}},
    {"lblmilsec", {272, 216, 17, 17},      "0",  kTahoma9,       {},             {kStaticText, "ticks",      kCount,   kNoAction, kOnDemand, "tick"}},
    {"cmdstart",  {216, 112, 25, 9},       "",   kInterfaceFont, {"startstop"},  {kPushButton, "Start/Stop", kByText,  kPress,    kTold}},
    {"cmdreset",  {160, 144, 9,  17},      "",   kInterfaceFont, {"reset"},      {kPushButton, "Reset",      kFixed,   kPress,    kOnDemand}},
    {"Label1",    {288, 128, 17, 9},       "",   kInterfaceFont, {"close"},      {kPushButton, "Close",      kFixed,   kPress,    kOnDemand}},
};
// clang-format on

// A screen reader announces the count starting and stopping, and the clicks a sighted user sees answered
// otherwise: the first on the top pusher, which shows "Start", and a reset.
inline constexpr forms::TimerSpec kTimerTable[] = {{"Timer", 20, {"Started", "Stopped"}}};
inline constexpr forms::ClickAnnouncement kClickAnnouncements[] = {{"cmdstart", "Ready"},
                                                                   {"cmdreset", "Reset to zero"}};

// The lookups run while compiling: a name that is in no table fails the build ("no such control").
template <class Row, std::size_t N>
consteval bool HasRow(const Row (&table)[N], std::string_view name) {
  for (const Row& row : table)
    if (name == row.name) return true;
  return false;
}

template <class Row, std::size_t N>
consteval const Row& RowNamed(const Row (&table)[N], std::string_view name) {
  for (const Row& row : table)
    if (name == row.name) return row;
  throw "no such control";
}

consteval bool EveryClickAnnouncementNamesALabel() {
  for (const forms::ClickAnnouncement& row : kClickAnnouncements)
    if (!HasRow(kLabelTable, row.label)) return false;
  return true;
}
static_assert(EveryClickAnnouncementNamesALabel(),
              "a click announcement names a label the form does not have");

consteval const forms::LabelSpec& LabelNamed(std::string_view name) {
  return RowNamed(kLabelTable, name);
}

consteval const forms::TimerSpec& TimerNamed(std::string_view name) {
  return RowNamed(kTimerTable, name);
}

}  // namespace app
