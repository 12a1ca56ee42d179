#pragma once
// The interface of the test components' objects.

#include "kplinterface/iclass.h"

namespace kpltest {

class ITest : public kpl::IClass {
 public:
  // Which module file made the object (the build gives each copy its own tag).
  virtual const char* tag() = 0;

 protected:
  ~ITest() = default;
};

}  // namespace kpltest
