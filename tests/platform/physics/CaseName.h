#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace engine::test {

// Names a parameterised test after its case's prose `name`, with every character a test name may
// not hold turned into '_'.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string n = info.param.name;
    for (char& ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
  }
};

}  // namespace engine::test
