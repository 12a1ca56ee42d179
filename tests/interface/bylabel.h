#pragma once
// Names each case of a parameterised test after the `label` field of its record.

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
