#pragma once

#include <cstddef>
#include <string_view>

namespace app {

// A control's name carried as a template argument, so that a check of the tables that fails names the row
// it fails on: g++ says "In instantiation of 'struct app::NoMemberOfForm1<app::Row{"cmdlap"}>'". A check
// finds the first row that does not fit, or Row() for none, and asserts Fits() in a class template named
// for the fault.
struct Row {
  static constexpr std::size_t kLongest = 31;
  char name[kLongest + 1]{};

  consteval Row() = default;
  consteval explicit Row(std::string_view text) {
    if (text.size() > kLongest) throw "a control's name is longer than the checks can name";
    for (std::size_t i = 0; i < text.size(); ++i) name[i] = text[i];
  }
  consteval bool Fits() const { return name[0] == '\0'; }
};

}  // namespace app
