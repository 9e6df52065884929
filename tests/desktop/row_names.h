#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a parameterised test after the row's `name`.
struct RowName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};
