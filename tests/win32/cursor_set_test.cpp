// The host's cursors, built from the executable's resources: one for every cursor the control table names, at
// 100 % and scaled, and none for a name the executable does not carry, which fails the build of the set.

#include "hosts/win32/cursor_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/control_table.h"
#include "forms/form.h"
#include "forms/label.h"

namespace {

struct FormOf {
  explicit FormOf(std::vector<forms::LabelSpec> rows) {
    for (const forms::LabelSpec& row : rows) labels.push_back(std::make_unique<forms::Label>(form, row));
  }
  forms::Form form{{"Cursors", {408, 348}, "skin", "appicon"}};
  std::vector<std::unique_ptr<forms::Label>> labels;
};

TEST(CursorSet, BuildsEveryCursorTheControlTableNamesAtEachDpi) {
  const FormOf table({std::begin(app::kLabelTable), std::end(app::kLabelTable)});
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (const int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    win32_host::CursorSet cursors;
    EXPECT_TRUE(cursors.build(GetModuleHandleA(nullptr), table.form, dpi));
    for (const forms::LabelSpec& row : app::kLabelTable) {
      if (row.cursor.isDefault()) continue;
      EXPECT_NE(cursors.get(row.cursor), arrow) << row.name;
    }
  }
}

TEST(CursorSet, ACursorTheExecutableDoesNotCarryFailsTheBuildOfTheSet) {
  const FormOf unknown({{"cmdnone", {0, 0, 9, 9}, "", {}, {"nosuchcursor"}, {}}});
  for (const int dpi : {96, 192}) {
    win32_host::CursorSet cursors;
    EXPECT_FALSE(cursors.build(GetModuleHandleA(nullptr), unknown.form, dpi)) << dpi;
  }
}

}  // namespace
