#pragma once

#include <string_view>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/timer.h"

namespace app {

inline constexpr forms::Font kTahoma9{"Tahoma", 9};
inline constexpr forms::Font kInterfaceFont{};

inline constexpr forms::FormSpec kForm1Spec{"Form1", {408, 348}, "skin", "appicon"};

// The window's controls, in pixels of the skin picture.
// clang-format off
inline constexpr forms::LabelSpec kLabelTable[] = {
    // name       left  top  width height  text  font            cursor over it
    {"lblmin",    {192, 216, 17, 17},      "0",  kTahoma9,       {}},             // minutes
    {"lblsec",    {232, 216, 17, 17},      "0",  kTahoma9,       {}},             // seconds
    {"lblmilsec", {272, 216, 17, 17},      "0",  kTahoma9,       {}},             // ticks
    {"cmdstart",  {216, 112, 25, 9},       "",   kInterfaceFont, {"startstop"}},  // top pusher
    {"cmdreset",  {160, 144, 9,  17},      "",   kInterfaceFont, {"reset"}},      // left pusher
    {"Label1",    {288, 128, 17, 9},       "",   kInterfaceFont, {"close"}},      // right pusher
};
// clang-format on

inline constexpr forms::TimerSpec kTimerTable[] = {{"Timer", 20}};

constexpr const forms::LabelSpec& LabelNamed(std::string_view name) {
  for (const forms::LabelSpec& row : kLabelTable)
    if (name == row.name) return row;
  throw "no such label";  // in a constant expression this fails the build
}

constexpr const forms::TimerSpec& TimerNamed(std::string_view name) {
  for (const forms::TimerSpec& row : kTimerTable)
    if (name == row.name) return row;
  throw "no such timer";
}

}  // namespace app
