#pragma once

#include <cstddef>
#include <string_view>

namespace app {

// A control's name carried as a template argument, so that a check of the tables that fails names the row
// it fails on, and the fault: g++ says "In instantiation of 'struct app::RowCheck<app::Row{"cmdlap"},
// app::NoMemberOfForm1>'".
struct Row {
  static constexpr std::size_t kLongest = 31;
  char name[kLongest + 1]{};

  consteval Row() = default;
  consteval explicit Row(std::string_view text) {
    if (text.size() > kLongest) throw "a control's name is longer than the checks can name";
    for (std::size_t i = 0; i < text.size(); ++i) name[i] = text[i];
  }
  consteval bool none() const { return name[0] == '\0'; }
};

struct NameOfRow {
  template <class Entry>
  constexpr std::string_view operator()(const Entry& row) const {
    return row.name;
  }
};

// The first of `rows` for which `fails` holds, or Row() for none.
template <class Rows, class Fails, class NameOf = NameOfRow>
consteval Row FirstRowThat(const Rows& rows, Fails fails, NameOf nameOf = {}) {
  for (const auto& row : rows)
    if (fails(row)) return Row(std::string_view(nameOf(row)));
  return Row();
}

// Builds only where no row has `Fault`, a type named for what is wrong with the row:
// static_assert(RowCheck<FirstRowThat(...), SomeFault>::kPassed).
template <Row row, class Fault>
struct RowCheck {
  static_assert(row.none(), "the row named in this instantiation has the fault named after it");
  static constexpr bool kPassed = true;
};

}  // namespace app
