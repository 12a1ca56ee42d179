// The sound module as the program gets it: loaded by the component runtime
// from the executable's folder, or called directly through its one export.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "create_sound.h"
#include "kplinterface/iclass.h"
#include "kplinterface/kplinterface.h"
#include "kplsound/isound.h"
#include "pulse/pulse_sound_errors.h"

namespace kpl::test {
namespace {

// createSound hands over one reference and the query adds a second. release answers the count it
// found before dropping it, so the two calls give 2 and then 1, and the second ends the object.
TEST(SoundModule, RuntimeCreatesAnISoundThatAlsoAnswersIClass) {
  ISound* sound = createSound();
  ASSERT_NE(nullptr, sound) << "last error " << kplIGetLastError();
  void* base = nullptr;
  EXPECT_EQ(1, sound->queryInterface(u"IClass", &base));
  EXPECT_EQ(static_cast<void*>(sound), base);
  EXPECT_EQ(2, sound->release());
  EXPECT_EQ(1, sound->release());
}

TEST(SoundModule, OpenOfAMissingFileRecordsTheDeviceErrorInTheRuntime) {
  ISound* sound = createSound();
  ASSERT_NE(nullptr, sound);
  // Clearing the last error first proves that the code and text read below come from the failed
  // open.
  kplISetLastError(0, u"");
  EXPECT_EQ(0, sound->open(u"/nonexistent/kplsound/relax.mp3"));
  EXPECT_EQ(std::int32_t(kSoundFileNotFound), kplIGetLastError());
  EXPECT_EQ(std::u16string(pulseSoundErrorText(kSoundFileNotFound)), kplIGetLastErrorStr());
  // A failed open leaves the object closed, which reads as stopped, and play on a closed object
  // succeeds because there is nothing to start.
  EXPECT_EQ(1, sound->isStopped());
  EXPECT_EQ(1, sound->play(0));
  EXPECT_EQ(1, sound->release());
}

TEST(SoundModule, OnlyISoundCanBeCreated) {
  for (const char16_t* name : {u"IClass", u"isound", u""}) {
    // out starts non-null, so finding null afterwards shows that the failing call wrote it.
    void* out = &out;
    EXPECT_EQ(0, kplICreateInstance(u"kplsound", u"1", 0, name, &out));
    EXPECT_EQ(KPLI_ERROR_NO_INSTANCE, kplIGetLastError());
    EXPECT_EQ(nullptr, out);
  }
}

TEST(SoundModule, CannotBeUnloaded) {
  ISound* sound = createSound();  // makes sure the module is loaded
  ASSERT_NE(nullptr, sound);
  sound->release();
  // The refusal is the missing-function error: the module has no kplCanUnLoad for the runtime to
  // ask, as ExportsNoUnloadCheck confirms.
  EXPECT_EQ(0, kplITryUnLoad(u"kplsound", u"1", 0));
  EXPECT_EQ(KPLI_ERROR_NO_FUNCTION, kplIGetLastError());
}

class SoundModuleExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resolving the link finds the module beside the test program whatever the working directory
    // is.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // Kept mapped like the runtime keeps it: the module cannot be unloaded, and
    // its device lives as long as the process.
    module = dlopen((exe.parent_path() / "kplsound-1.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(nullptr, module) << dlerror();
    create = reinterpret_cast<GetClassObjectFunc>(dlsym(module, "kplGetClassObject"));
    ASSERT_NE(nullptr, create);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, so module can still be null here.
    if (module != nullptr) dlclose(module);
  }

  void* module = nullptr;
  GetClassObjectFunc create = nullptr;
};

TEST_F(SoundModuleExport, ExportsNoUnloadCheck) { EXPECT_EQ(nullptr, dlsym(module, "kplCanUnLoad")); }

TEST_F(SoundModuleExport, RefusesANullResultLocation) { EXPECT_EQ(0, create(u"ISound", nullptr)); }

TEST_F(SoundModuleExport, HandsOutObjectsWithOneReference) {
  void* out = nullptr;
  ASSERT_EQ(1, create(u"ISound", &out));
  ASSERT_NE(nullptr, out);
  // An answer of 1 means this was the sole reference. out dangles from here on and is refilled
  // before its next use.
  EXPECT_EQ(1, static_cast<ISound*>(out)->release());
  out = &out;
  EXPECT_EQ(0, create(u"IClass", &out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(0, create(nullptr, &out));
}

}  // namespace
}  // namespace kpl::test
