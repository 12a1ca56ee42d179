// Loading component modules, creating instances and unloading, through real
// modules built next to this test (see CMakeLists.txt for what each one does).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "bylabel.h"
#include "itest.h"
#include "kplinterface/kplinterface.h"
#include "module_probe.h"

namespace {

namespace fs = std::filesystem;

// This pair is put into the last error before a call; finding it again afterwards shows that the
// call reported nothing.
constexpr std::int32_t c_untouchedCode = 1234;
constexpr const char16_t* c_untouchedText = u"untouched";

using kpltest::moduleFile;

// Whether the module file of that name (without the platform's ending) in the
// test's folder is loaded in the process now.
bool isLoaded(const char* name) { return kpltest::isLoadedFile(kpltest::programDir() / moduleFile(name)); }

// Copies into a string so that the checks compare characters; two plain pointers would be compared
// by address.
std::u16string lastText() { return kplIGetLastErrorStr(); }

// The pointer leads into the optional, so it is valid only while the case record lives. An absent
// text becomes null and stays distinct from an empty one.
const char16_t* orNull(const std::optional<std::u16string>& text) { return text ? text->c_str() : nullptr; }

// Every test starts with no module loaded that agrees to go, and a last error it can see change.
class ModuleTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null name asks for every listed module. Those that refuse stay loaded from test to test,
    // so a test cannot count on an empty table. This call may itself set the last error, which is
    // why the marker pair is set after it.
    kplITryUnLoad(nullptr, nullptr, 0);
    kplISetLastError(c_untouchedCode, c_untouchedText);
  }
  void TearDown() override { kplITryUnLoad(nullptr, nullptr, 0); }

  void expectUntouched() {
    EXPECT_EQ(c_untouchedCode, kplIGetLastError());
    EXPECT_EQ(c_untouchedText, lastText());
  }
  void expectError(std::int32_t code, const char16_t* text) {
    EXPECT_EQ(code, kplIGetLastError());
    EXPECT_EQ(text, lastText());
  }
  // Creates an ITest object, checks the tag of the file it came from and lets it go.
  void expectCreates(const char16_t* name, const char16_t* version, std::int32_t flag, const char* tag) {
    void* out = nullptr;
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_EQ(1, kplICreateInstance(name, version, flag, u"ITest", &out));
    ASSERT_NE(nullptr, out);
    auto* object = static_cast<kpltest::ITest*>(out);
    EXPECT_STREQ(tag, object->tag());
    EXPECT_EQ(1, object->release());
  }
};

// Sevens are legal in a file name, so in the limit cases only the length can get the text refused.
std::u16string repeated(std::size_t count) { return std::u16string(count, u'7'); }

struct ArgumentCase {
  const char* label;
  std::optional<std::u16string> name;
  std::optional<std::u16string> version;
  std::optional<std::u16string> interfaceName;
  bool withOut;
  std::int32_t code;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.label; }

class CreateArguments : public ModuleTable, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(CreateArguments, AreCheckedBeforeLoading) {
  const ArgumentCase& c = GetParam();
  // Gives out a known value that is not null, which tells a result location left alone (still
  // &marker) from one cleared to null.
  int marker = 0;
  void* out = &marker;
  EXPECT_EQ(0, kplICreateInstance(orNull(c.name), orNull(c.version), 0, orNull(c.interfaceName),
                                  c.withOut ? &out : nullptr));
  EXPECT_EQ(c.code, kplIGetLastError());
  // The two outcomes differ in how far the call got: a parameter error comes before out is
  // touched, while a failed file search has already cleared it.
  if (c.code == KPLI_ERROR_PARAMETER) {
    EXPECT_EQ(u"parameter error", lastText());
    EXPECT_EQ(&marker, out) << "a refused call leaves the result location alone";
  } else {
    EXPECT_EQ(u"file not found", lastText());
    EXPECT_EQ(nullptr, out);
  }
  // Several refused cases, such as nullOut and nameWithSlash, point at a module that does exist,
  // so a load made ahead of the argument check would show up here.
  EXPECT_FALSE(isLoaded("kpltest_good-1"));
}

// The pairs pin both limits: a name of 199 characters and a version of 39 pass the check and fail
// only in the file search, while 200 and 40 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateArguments,
    ::testing::Values(
        ArgumentCase{"nullName", std::nullopt, u"1", u"ITest", true, KPLI_ERROR_PARAMETER},
        ArgumentCase{"nullInterface", u"kpltest_good", u"1", std::nullopt, true, KPLI_ERROR_PARAMETER},
        ArgumentCase{"nullOut", u"kpltest_good", u"1", u"ITest", false, KPLI_ERROR_PARAMETER},
        ArgumentCase{"name200", repeated(200), u"1", u"ITest", true, KPLI_ERROR_PARAMETER},
        ArgumentCase{"name199", repeated(199), u"1", u"ITest", true, KPLI_ERROR_FILE_NOT_FOUND},
        ArgumentCase{"version40", u"kpltest_good", repeated(40), u"ITest", true, KPLI_ERROR_PARAMETER},
        ArgumentCase{"version39", u"kpltest_good", repeated(39), u"ITest", true, KPLI_ERROR_FILE_NOT_FOUND},
        // A name or version is part of a file name in the program's folder, never a path.
        ArgumentCase{"nameWithSlash", u"./kpltest_good", u"1", u"ITest", true, KPLI_ERROR_PARAMETER},
        ArgumentCase{"versionWithSlash", u"kpltest_good", u"1/", u"ITest", true, KPLI_ERROR_PARAMETER},
        ArgumentCase{"nameWithBackslash", u"x\\kpltest_good", u"1", u"ITest", true, KPLI_ERROR_PARAMETER}),
    kpltest::ByLabel());

struct CreateCase {
  const char* label;
  const char16_t* name;
  const char16_t* interfaceName;
  std::int32_t result;
  std::int32_t code;  // 0: the last error stays as it was
  const char16_t* text;
  const char* file;  // the module file that stays loaded, if any
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.label; }

class CreateResults : public ModuleTable, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateResults, ReportEachOutcome) {
  const CreateCase& c = GetParam();
  int marker = 0;
  void* out = &marker;
  EXPECT_EQ(c.result, kplICreateInstance(c.name, u"1", 0, c.interfaceName, &out));
  if (c.result == 1) {
    // Success leaves the last error as it was; it is not reset to zero.
    expectUntouched();
    ASSERT_NE(nullptr, out);
    // The release goes through IClass because one case asks for that interface; ITest has IClass
    // as its only base, so the same pointer serves both requests.
    EXPECT_EQ(1, static_cast<kpl::IClass*>(out)->release());
  } else {
    expectError(c.code, c.text);
    EXPECT_EQ(nullptr, out);
  }
  // Where file is null the load itself failed, so there is no module to look for.
  if (c.file != nullptr) {
    EXPECT_TRUE(isLoaded(c.file)) << "a module stays loaded whatever the module answered";
  }
}

// The failures come from three stages: no file could be loaded, the file has no interface
// function, or that function gave no object. An exception thrown in the module must end as an
// ordinary refusal instead of leaving the call.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateResults,
    ::testing::Values(CreateCase{"created", u"kpltest_good", u"ITest", 1, 0, nullptr, "kpltest_good-1"},
                      CreateCase{"createdAsBase", u"kpltest_good", u"IClass", 1, 0, nullptr,
                                 "kpltest_good-1"},
                      CreateCase{"unknownInterface", u"kpltest_good", u"INone", 0, KPLI_ERROR_NO_INSTANCE,
                                 u"can not create instance", "kpltest_good-1"},
                      CreateCase{"moduleRefuses", u"kpltest_refuse", u"ITest", 0, KPLI_ERROR_NO_INSTANCE,
                                 u"can not create instance", "kpltest_refuse-1"},
                      CreateCase{"moduleThrows", u"kpltest_throw", u"ITest", 0, KPLI_ERROR_NO_INSTANCE,
                                 u"can not create instance", "kpltest_throw-1"},
                      CreateCase{"noClassObject", u"kpltest_noentry", u"ITest", 0, KPLI_ERROR_NO_FUNCTION,
                                 u"no interface function in module", "kpltest_noentry-1"},
                      CreateCase{"unresolvedSymbol", u"kpltest_unresolved", u"ITest", 0,
                                 KPLI_ERROR_FILE_NOT_FOUND, u"file not found", nullptr},
                      CreateCase{"noSuchModule", u"kpltest_missing", u"ITest", 0, KPLI_ERROR_FILE_NOT_FOUND,
                                 u"file not found", nullptr}),
    kpltest::ByLabel());

// CreateResults reports this case as a missing file and checks no module for it, so the absence is
// checked here.
TEST_F(ModuleTable, UnresolvedSymbolLeavesNoModuleLoaded) {
  void* out = nullptr;
  EXPECT_EQ(0, kplICreateInstance(u"kpltest_unresolved", u"1", 0, u"ITest", &out));
  EXPECT_FALSE(isLoaded("kpltest_unresolved-1"));
}

struct FileCase {
  const char* label;
  std::optional<std::u16string> version;
  // 1 picks the files with "d" after the version; 0, 2 and -1 all take the plain file.
  std::int32_t flag;
  const char* tag;  // of the file loaded; null: none is found
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.label; }

class ModuleFiles : public ModuleTable, public ::testing::WithParamInterface<FileCase> {};

// The good component exists as kpltest_good-1, -1d, -2.5 and without version.
TEST_P(ModuleFiles, PrimaryThenMajorVersion) {
  const FileCase& c = GetParam();
  if (c.tag != nullptr) {
    expectCreates(u"kpltest_good", orNull(c.version), c.flag, c.tag);
  } else {
    void* out = nullptr;
    EXPECT_EQ(0, kplICreateInstance(u"kpltest_good", orNull(c.version), c.flag, u"ITest", &out));
    expectError(KPLI_ERROR_FILE_NOT_FOUND, u"file not found");
  }
}

// The full version is tried first, then its major number alone: "1.2" has no file and ends at -1,
// and "..1.7" skips its leading dots and does the same. No step in between is tried, so "2.5.1"
// finds nothing although -2.5 exists. A debug request does not fall back to a plain file either,
// hence no result for "2.5" with flag 1. A null version names the file without version, which an
// empty one does not.
INSTANTIATE_TEST_SUITE_P(Cases, ModuleFiles,
                         ::testing::Values(FileCase{"v1", u"1", 0, "1"},               //
                                           FileCase{"v1Debug", u"1", 1, "1d"},         //
                                           FileCase{"v1Flag2", u"1", 2, "1"},          //
                                           FileCase{"v1FlagNegative", u"1", -1, "1"},  //
                                           FileCase{"v12FallsBack", u"1.2", 0, "1"},   //
                                           FileCase{"v12DebugFallsBack", u"1.2", 1, "1d"},
                                           FileCase{"leadingDots", u"..1.7", 0, "1"},  //
                                           FileCase{"trailingDot", u"1.", 0, "1"},     //
                                           FileCase{"v25Primary", u"2.5", 0, "2.5"},   //
                                           FileCase{"v25Debug", u"2.5", 1, nullptr},   //
                                           FileCase{"v2", u"2", 0, nullptr},           //
                                           FileCase{"v251", u"2.5.1", 0, nullptr},     //
                                           FileCase{"onlyDots", u"...", 0, nullptr},   //
                                           FileCase{"emptyVersion", u"", 0, nullptr},  //
                                           FileCase{"noVersion", std::nullopt, 0, "none"}),
                         kpltest::ByLabel());

TEST_F(ModuleTable, SameRequestReusesTheLoadedModule) {
  expectCreates(u"kpltest_good", u"1", 0, "1");
  expectCreates(u"kpltest_good", u"1", 0, "1");
  // The system counts loads of a file, so a second load would need a second unload. One unload
  // being enough proves that the two requests shared one.
  EXPECT_EQ(1, kplITryUnLoad(u"kpltest_good", u"1", 0));
  EXPECT_FALSE(isLoaded("kpltest_good-1")) << "the second request must not have loaded again";
}

// Entries are told apart by the version as asked for and the flag, not by the file found. "1.9"
// falls back to -1 and still gets an entry of its own.
TEST_F(ModuleTable, OtherVersionOrFlagIsAnEntryWithItsOwnLoad) {
  struct Key {
    const char16_t* version;
    std::int32_t flag;
  };
  const Key keys[] = {{u"1", 0}, {u"1", 2}, {u"1.9", 0}};  // all three load kpltest_good-1
  for (const Key& key : keys) {
    expectCreates(u"kpltest_good", key.version, key.flag, "1");
  }
  for (const Key& key : keys) {
    // Checked before each unload: the three entries hold three loads of the same file, and it has
    // to stay until the last one is given back.
    EXPECT_TRUE(isLoaded("kpltest_good-1"));
    EXPECT_EQ(1, kplITryUnLoad(u"kpltest_good", key.version, key.flag));
  }
  EXPECT_FALSE(isLoaded("kpltest_good-1"));
}

TEST_F(ModuleTable, MissingVersionFindsTheEntryOfTheEmptyVersion) {
  expectCreates(u"kpltest_good", nullptr, 0, "none");
  // On its own an empty version finds no file, as the emptyVersion case shows. It works here
  // because the null request just above left an entry that matches it, so the order of these two
  // calls matters.
  expectCreates(u"kpltest_good", u"", 0, "none");
  EXPECT_EQ(1, kplITryUnLoad(u"kpltest_good", u"", 0));
  EXPECT_FALSE(isLoaded("kpltest_good"));
}

TEST_F(ModuleTable, ModuleOnlyInTheCurrentDirectoryIsNotLoaded) {
  std::random_device random;
  // The random part keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("kpltest_cwd_" + std::to_string(random()));
  ASSERT_TRUE(fs::create_directory(dir));
  // The copy gets a name used nowhere in the program's folder, so only a search of the current
  // directory could find it.
  fs::copy_file(kpltest::programDir() / moduleFile("kpltest_good-1"), dir / moduleFile("kpltest_cwd-1"));
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  void* out = nullptr;
  // EXPECT rather than ASSERT, so that a failure still reaches the line restoring the current
  // directory.
  EXPECT_EQ(0, kplICreateInstance(u"kpltest_cwd", u"1", 0, u"ITest", &out));
  // The current directory belongs to the whole process, so it is put back before anything else.
  // Windows also refuses to delete a folder that is still current, which would make remove_all
  // fail.
  fs::current_path(before);
  expectError(KPLI_ERROR_FILE_NOT_FOUND, u"file not found");
  EXPECT_FALSE(kpltest::isLoadedFile(dir / moduleFile("kpltest_cwd-1")));
  fs::remove_all(dir);
}

struct UnloadArgumentCase {
  const char* label;
  std::optional<std::u16string> name;
  std::optional<std::u16string> version;
  std::int32_t result;
};

void PrintTo(const UnloadArgumentCase& c, std::ostream* os) { *os << c.label; }

class UnloadArguments : public ModuleTable, public ::testing::WithParamInterface<UnloadArgumentCase> {};

TEST_P(UnloadArguments, AreChecked) {
  const UnloadArgumentCase& c = GetParam();
  EXPECT_EQ(c.result, kplITryUnLoad(orNull(c.name), orNull(c.version), 0));
  if (c.result == 0) {
    expectError(KPLI_ERROR_PARAMETER, u"parameter error");
  } else {
    expectUntouched();
  }
}

// Unloading something never loaded counts as success and sets no error. The lengths have the same
// limits as for creation, and the version is checked even when a null name asks for all modules.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnloadArguments,
    ::testing::Values(UnloadArgumentCase{"name200", repeated(200), u"1", 0},
                      UnloadArgumentCase{"name199NeverLoaded", repeated(199), u"1", 1},
                      UnloadArgumentCase{"version40", u"kpltest_good", repeated(40), 0},
                      UnloadArgumentCase{"version39NeverLoaded", u"kpltest_good", repeated(39), 1},
                      UnloadArgumentCase{"allWithVersion40", std::nullopt, repeated(40), 0},
                      UnloadArgumentCase{"neverLoaded", u"kpltest_never", u"1", 1},
                      UnloadArgumentCase{"neverLoadedNoVersion", u"kpltest_never", std::nullopt, 1}),
    kpltest::ByLabel());

struct RefusedUnloadCase {
  const char* label;
  const char16_t* name;
  const char* file;
  std::int32_t code;
  const char16_t* text;
};

void PrintTo(const RefusedUnloadCase& c, std::ostream* os) { *os << c.label; }

class RefusedUnload : public ModuleTable, public ::testing::WithParamInterface<RefusedUnloadCase> {};

TEST_P(RefusedUnload, KeepsTheModuleListedAndLoaded) {
  const RefusedUnloadCase& c = GetParam();
  void* out = nullptr;
  // Only kpltest_busy makes an object; the other three fail but stay loaded, which is all this
  // test needs. Releasing the object at once means the refusal does not come from a reference held
  // here.
  if (kplICreateInstance(c.name, u"1", 0, u"ITest", &out) == 1) {
    static_cast<kpl::IClass*>(out)->release();
  }
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second one finds the entry still there
    // Creation and the first attempt may both have set an error, so without this the second
    // attempt could pass on an old one.
    kplISetLastError(c_untouchedCode, c_untouchedText);
    EXPECT_EQ(0, kplITryUnLoad(c.name, u"1", 0));
    expectError(c.code, c.text);
    EXPECT_TRUE(isLoaded(c.file));
  }
}

// A missing kplCanUnLoad and one that throws are reported differently, but both keep the module:
// it goes only when it clearly agrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedUnload,
    ::testing::Values(RefusedUnloadCase{"noCanUnLoad", u"kpltest_noentry", "kpltest_noentry-1",
                                        KPLI_ERROR_NO_FUNCTION, u"no interface function in module"},
                      RefusedUnloadCase{"noCanUnLoadButClassObject", u"kpltest_refuse", "kpltest_refuse-1",
                                        KPLI_ERROR_NO_FUNCTION, u"no interface function in module"},
                      RefusedUnloadCase{"canUnLoadThrows", u"kpltest_throw", "kpltest_throw-1",
                                        KPLI_ERROR_HAS_REFERENCE, u"module already has reference"},
                      RefusedUnloadCase{"stillReferenced", u"kpltest_busy", "kpltest_busy-1",
                                        KPLI_ERROR_HAS_REFERENCE, u"module already has reference"}),
    kpltest::ByLabel());

TEST_F(ModuleTable, AgreeingModuleIsUnloadedAndForgotten) {
  expectCreates(u"kpltest_good", u"1", 0, "1");
  EXPECT_EQ(1, kplITryUnLoad(u"kpltest_good", u"1", 0));
  expectUntouched();
  EXPECT_FALSE(isLoaded("kpltest_good-1"));
  // Forgotten: the next request loads the module afresh.
  expectCreates(u"kpltest_good", u"1", 0, "1");
  EXPECT_TRUE(isLoaded("kpltest_good-1"));
}

TEST_F(ModuleTable, UnloadingEveryModuleRemovesExactlyThoseThatAgree) {
  // Like 0 and 2, 21 takes the plain file, but as part of the key it separates these entries from
  // those other tests left behind.
  constexpr std::int32_t c_flag = 21;  // entries of this test only, appended after any others
  void* out = nullptr;
  // The results of this call and the next are not checked: both fail, as in CreateResults, yet
  // each leaves its module listed.
  kplICreateInstance(u"kpltest_noentry", u"1", c_flag, u"ITest", &out);
  kplICreateInstance(u"kpltest_throw", u"1", c_flag, u"ITest", &out);  // its kplCanUnLoad throws
  expectCreates(u"kpltest_good", u"1", c_flag, "1");
  // kpltest_busy has to come last. The walk goes on past a refusal and each refusal replaces the
  // last error, so with kpltest_noentry at the end the error would be KPLI_ERROR_NO_FUNCTION.
  expectCreates(u"kpltest_busy", u"1", c_flag, "busy");
  kplISetLastError(c_untouchedCode, c_untouchedText);

  // Asking for all modules answers 1 even though three refuse; only the last error tells of it.
  EXPECT_EQ(1, kplITryUnLoad(nullptr, nullptr, 0));
  // The last entry refused last.
  expectError(KPLI_ERROR_HAS_REFERENCE, u"module already has reference");
  EXPECT_FALSE(isLoaded("kpltest_good-1"));
  EXPECT_TRUE(isLoaded("kpltest_noentry-1"));
  EXPECT_TRUE(isLoaded("kpltest_throw-1"));
  EXPECT_TRUE(isLoaded("kpltest_busy-1"));

  kplISetLastError(c_untouchedCode, c_untouchedText);
  EXPECT_EQ(1, kplITryUnLoad(u"kpltest_good", u"1", c_flag)) << "no longer listed";
  expectUntouched();
  // 0 proves the entry is still there, because an unknown one would answer 1, as kpltest_good just
  // did.
  EXPECT_EQ(0, kplITryUnLoad(u"kpltest_busy", u"1", c_flag)) << "still listed";
  EXPECT_EQ(0, kplITryUnLoad(u"kpltest_noentry", u"1", c_flag)) << "still listed";
  EXPECT_EQ(0, kplITryUnLoad(u"kpltest_throw", u"1", c_flag)) << "still listed";
}

}  // namespace
