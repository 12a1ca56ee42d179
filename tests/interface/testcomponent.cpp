// One source for every test component; the build selects each module's behaviour:
//   KPLTEST_CLASS_OBJECT  0: no kplGetClassObject, 1: one that refuses, 2: one that creates,
//                         3: one that throws
//   KPLTEST_CAN_UNLOAD    absent: no kplCanUnLoad, else its answer
//   KPLTEST_CAN_UNLOAD_THROWS  defined: a kplCanUnLoad that throws
//   KPLTEST_UNRESOLVED    defined: kplGetClassObject calls a function that no library defines
//   KPLTEST_TAG           the text tag() answers

#include <stdexcept>
#include <string>

#include "itest.h"

#if KPLTEST_CLASS_OBJECT == 2

namespace {

class TestObject final : public kpltest::ITest {
 public:
  std::int32_t queryInterface(const kpl::wchar* name, void** out) override {
    *out = nullptr;
    const std::u16string wanted(name);
    if (wanted != u"IClass" && wanted != u"ITest") {
      return 0;
    }
    *out = static_cast<kpltest::ITest*>(this);
    addRef();
    return 1;
  }
  std::int32_t addRef() override { return ++m_count; }
  std::int32_t release() override {
    const std::int32_t before = m_count--;
    if (m_count == 0) {
      delete this;
    }
    return before;
  }
  const char* tag() override { return KPLTEST_TAG; }

 private:
  std::int32_t m_count = 0;
};

}  // namespace

#endif

#ifdef KPLTEST_UNRESOLVED
extern "C" void kplTestFunctionNobodyDefines();
#endif

#if KPLTEST_CLASS_OBJECT >= 1
std::int32_t KPLI_CALL kplGetClassObject(const kpl::wchar* interfaceName, void** out) {
  *out = nullptr;
#ifdef KPLTEST_UNRESOLVED
  kplTestFunctionNobodyDefines();
#endif
#if KPLTEST_CLASS_OBJECT == 3
  static_cast<void>(interfaceName);
  static int halfMade = 0;
  *out = &halfMade;  // the caller must not be left holding this
  throw std::runtime_error("kplGetClassObject breaks the contract");
#elif KPLTEST_CLASS_OBJECT == 2
  auto* object = new TestObject;
  if (object->queryInterface(interfaceName, out) == 0) {
    delete object;
    return 0;
  }
  return 1;
#else
  static_cast<void>(interfaceName);
  return 0;
#endif
}
#endif

#ifdef KPLTEST_CAN_UNLOAD
std::int32_t KPLI_CALL kplCanUnLoad() { return KPLTEST_CAN_UNLOAD; }
#endif

#ifdef KPLTEST_CAN_UNLOAD_THROWS
std::int32_t KPLI_CALL kplCanUnLoad() { throw std::runtime_error("kplCanUnLoad breaks the contract"); }
#endif
