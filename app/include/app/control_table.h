#pragma once

#include <cstddef>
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

// The lookups run while compiling: a name that is in no table fails the build ("no such control").
template <class Row, std::size_t N>
consteval const Row* FindRow(const Row (&table)[N], std::string_view name) {
  for (const Row& row : table)
    if (name == row.name) return &row;
  return nullptr;
}

consteval const forms::LabelSpec& LabelNamed(std::string_view name) {
  if (const forms::LabelSpec* row = FindRow(kLabelTable, name)) return *row;
  throw "no such control";
}

consteval const forms::TimerSpec& TimerNamed(std::string_view name) {
  if (const forms::TimerSpec* row = FindRow(kTimerTable, name)) return *row;
  throw "no such control";
}

}  // namespace app
