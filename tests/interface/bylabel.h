#pragma once
// Names each case of a parameterised test after the `label` field of its record.
// (Each record type also gets a PrintTo that prints the label, so that failures
// and test lists do not show the record as bytes.)

#include <gtest/gtest.h>

#include <string>

namespace kpltest {

struct ByLabel {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& tested) const {
    return tested.param.label;
  }
};

}  // namespace kpltest
