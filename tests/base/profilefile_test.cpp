/*
 * Checks ProfileFile as a store of texts and numbers under a section and a key, kept as an XML
 * document. A profile needs a root, from create or load, before it takes values; these are then
 * read back from memory, from the dumped tree, or through saveAs and a second ProfileFile that
 * loads the file. Two fixed files pin the exact bytes, and the last tests cover failed and
 * repeated loads and refused input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_test_support.h"
#include "kpl/profilefile_kpl.h"
#include "xml_test_dump.h"

namespace {

using kpl::ProfileFile;
using kpl::String;
using kpl_test::DiagnosticCapture;
using kpl_test::dump;
using kpl_test::TempFolder;
using kpl_test::utf8;

// Ends every line with CR LF, the last one too, as the saved files have it.
std::string lines(const std::vector<std::string>& text) {
  std::string bytes;
  for (const std::string& line : text) bytes += line + "\r\n";
  return bytes;
}

const std::string c_settingsFile = lines({
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<profile>",
    " <workTime>3120</workTime>",
    " <relaxTime>480</relaxTime>",
    " <homeMode>1</homeMode>",
    " <relaxAtFullScreen>0</relaxAtFullScreen>",
    "</profile>",
});

const std::string c_dailyRecord = lines({
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<profile>",
    " <startup_time>2013-06-06 08-15-02</startup_time>",
    "</profile>",
});

struct IntSetting {
  const char16_t* key;
  std::int32_t value;
};

const IntSetting c_settings[] = {
    {u"workTime", 3120}, {u"relaxTime", 480}, {u"homeMode", 1}, {u"relaxAtFullScreen", 0}};

TEST(ProfileFile, SettingsFileBytesAndBack) {
  TempFolder folder;
  const String path = folder.widePath("Quillrest.xml");
  {
    ProfileFile profile;
    ASSERT_TRUE(profile.create(u"profile"));
    // Elements appear in the file in the order they are set, so the order of c_settings is part of
    // the expected bytes.
    for (const IntSetting& s : c_settings) EXPECT_TRUE(profile.setIntValue(u"", s.key, s.value));
    ASSERT_TRUE(profile.saveAs(path));
  }
  EXPECT_EQ(kpl_test::readBytes(folder.file("Quillrest.xml")), c_settingsFile);

  ProfileFile loaded;
  ASSERT_TRUE(loaded.load(path)) << utf8(loaded.document().lastError());
  for (const IntSetting& s : c_settings) {
    SCOPED_TRACE(utf8(s.key));
    // No setting has the value -7, so a key that was not found cannot pass.
    EXPECT_EQ(loaded.getIntValue(u"", s.key, -7), s.value);
  }
}

TEST(ProfileFile, DailyRecordBytesAndBack) {
  TempFolder folder;
  const String path = folder.widePath("2013-06-06.xml");
  {
    ProfileFile profile;
    ASSERT_TRUE(profile.create(u"profile"));
    EXPECT_TRUE(profile.setValue(u"", u"startup_time", u"2013-06-06 08-15-02"));
    ASSERT_TRUE(profile.saveAs(path));
  }
  EXPECT_EQ(kpl_test::readBytes(folder.file("2013-06-06.xml")), c_dailyRecord);
  ProfileFile loaded;
  ASSERT_TRUE(loaded.load(path));
  EXPECT_EQ(utf8(loaded.getValue(u"", u"startup_time", u"none")), "2013-06-06 08-15-02");
}

TEST(ProfileFile, GetValue) {
  ProfileFile profile;
  EXPECT_EQ(utf8(profile.getValue(u"", u"k", u"default")), "default");  // no root
  profile.create(u"profile");
  profile.setValue(u"", u"empty", u"");
  profile.setValue(u"", u"k", u"v");
  profile.setValue(u"s", u"k", u"in section");
  struct Case {
    const char16_t* section;
    const char16_t* key;
    const char* value;
  };
  // An empty value counts as present and gives "", not the default. When reading, a key may carry
  // the path itself: "s>k" without a section finds the same value as section "s" with key "k".
  const Case cases[] = {
      {u"", u"k", "v"},           {u"", u"empty", ""},        {u"", u"missing", "default"},
      {u"s", u"k", "in section"}, {u"none", u"k", "default"}, {u"", u"s>k", "in section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.key));
    EXPECT_EQ(utf8(profile.getValue(c.section, c.key, u"default")), c.value);
  }
}

TEST(ProfileFile, IntValues) {
  struct Case {
    const char16_t* text;
    std::int32_t value;
  };
  // Digits are read up to the first other character, so "12abc" gives 12 and "-5" gives 0. Numbers
  // wrap at 32 bits: 4294967295 becomes -1 and 4294967296, which is 2^32, becomes 0. An empty text
  // yields the default, 42, as a missing key does.
  const Case cases[] = {
      {u"12abc", 12},     {u"abc", 0}, {u"-5", 0},  {u"4294967295", -1},
      {u"4294967296", 0}, {u"", 42},   {u"007", 7},
  };
  ProfileFile profile;
  profile.create(u"profile");
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    profile.setValue(u"", u"n", c.text);
    EXPECT_EQ(profile.getIntValue(u"", u"n", 42), c.value);
  }
  EXPECT_EQ(profile.getIntValue(u"", u"missing", 42), 42);
  EXPECT_TRUE(profile.setIntValue(u"", u"n", -1));
  // A negative number is stored as its unsigned 32-bit value; a text with a minus sign would read
  // back as 0, as "-5" does above.
  EXPECT_EQ(utf8(profile.getValue(u"", u"n", u"")), "4294967295");
  EXPECT_EQ(profile.getIntValue(u"", u"n", 0), -1);
}

TEST(ProfileFile, SettingAKeyTwiceKeepsItsPlace) {
  ProfileFile profile;
  profile.create(u"profile");
  profile.setValue(u"", u"a", u"1");
  profile.setValue(u"", u"b", u"2");
  profile.setValue(u"", u"a", u"3");
  EXPECT_EQ(dump(profile.document().root()), "profile{a'3',b'2'}");
}

TEST(ProfileFile, SectionsAreCreatedBelowTheRoot) {
  ProfileFile profile;
  profile.create(u"profile");
  // Each '>' in the section goes one level down, and missing levels are made on the way.
  EXPECT_TRUE(profile.setValue(u"net>proxy", u"port", u"8080"));
  EXPECT_EQ(dump(profile.document().root()), "profile{net{proxy{port'8080'}}}");
  EXPECT_EQ(utf8(profile.getValue(u"net>proxy", u"port", u"")), "8080");
}

TEST(ProfileFile, ValuesWithMarkupSurviveAFile) {
  TempFolder folder;
  const String path = folder.widePath("p.xml");
  const char16_t* values[] = {u"a<b", u"x&y", u"say \"hi\"", u"it's", u"C:\\dir\\设置.mp3"};
  ProfileFile profile;
  profile.create(u"profile");
  for (const char16_t* value : values) {
    SCOPED_TRACE(utf8(value));
    // Each round overwrites the same key and file, so the fresh ProfileFile can get this value
    // only from this save.
    profile.setValue(u"", u"k", value);
    ASSERT_TRUE(profile.saveAs(path));
    ProfileFile loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(utf8(loaded.getValue(u"", u"k", u"")), utf8(value));
  }
}

TEST(ProfileFile, LoadOfAMissingFileKeepsTheContent) {
  TempFolder folder;
  ProfileFile profile;
  profile.create(u"profile");
  profile.setValue(u"", u"k", u"v");
  EXPECT_FALSE(profile.load(folder.widePath("missing.xml")));
  EXPECT_EQ(utf8(profile.getValue(u"", u"k", u"")), "v");
  EXPECT_TRUE(profile.create(u"profile"));
  EXPECT_EQ(dump(profile.document().root()), "profile");
}

TEST(ProfileFile, LoadingASecondFileReplacesTheRoot) {
  TempFolder folder;
  kpl_test::writeBytes(folder.file("a.xml"), c_settingsFile);
  kpl_test::writeBytes(folder.file("b.xml"), c_dailyRecord);
  ProfileFile profile;
  ASSERT_TRUE(profile.load(folder.widePath("a.xml")));
  ASSERT_TRUE(profile.load(folder.widePath("b.xml")));
  // Getting the default shows that nothing of a.xml is left; a load that merged would give 3120.
  EXPECT_EQ(profile.getIntValue(u"", u"workTime", -1), -1);
  EXPECT_EQ(utf8(profile.getValue(u"", u"startup_time", u"")), "2013-06-06 08-15-02");
}

TEST(ProfileFile, Refusals) {
  TempFolder folder;
  DiagnosticCapture capture;
  ProfileFile profile;
  EXPECT_FALSE(profile.setValue(u"", u"k", u"v"));
  // Without a root, setValue reports the failed check and, as the capturing handler simply
  // returns, goes on to return false.
  EXPECT_EQ(DiagnosticCapture::asserts(), std::vector<std::string>{"pRoot"});
  EXPECT_FALSE(profile.setValue(u"s", u"k", u"v"));
  EXPECT_EQ(DiagnosticCapture::asserts().size(), 2u);

  EXPECT_FALSE(profile.create(u"bad name"));
  EXPECT_EQ(profile.document().root(), nullptr);

  profile.create(u"profile");
  EXPECT_FALSE(profile.setValue(u"", u"", u"v"));
  EXPECT_EQ(capture.logs(), std::vector<std::string>{"warning: [kpl::ProfileFile::setValue]: "});
  // A key or section no element can be named after could never be read back.
  EXPECT_FALSE(profile.setValue(u"", u"a b", u"v"));
  EXPECT_FALSE(profile.setValue(u"", u"x>y", u"v"));
  EXPECT_FALSE(profile.setValue(u"bad section", u"k", u"v"));
  // A refused section or key must leave no part of itself in the tree.
  EXPECT_EQ(dump(profile.document().root()), "profile");

  EXPECT_FALSE(profile.saveAs(u""));
  EXPECT_EQ(capture.logs().back(), "warning: [kpl::ProfileFile::saveAs]: ");
  EXPECT_FALSE(profile.saveAs(folder.widePath("no folder/p.xml")));
  // A failed save leaves neither the missing folder nor a partial file behind.
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
