// A profile is read only from a regular file of modest size: a link to a
// device, a FIFO or a huge file would hang the start or eat the memory, so
// each is refused the way a damaged file is, and left as it is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "child_process_support.h"
#include "file_test_support.h"
#include "kpl/profilefile_kpl.h"

namespace {

namespace fs = std::filesystem;
using kpl::ProfileFile;
using kpl_test::TempFolder;

enum class Entry { zeroDeviceLink, fifo, folder, profileOfSize };

struct LoadCase {
  const char* name;
  Entry entry;
  std::size_t valueSize;  // the length of the one value of a profileOfSize
  bool accepted;
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }

void prepare(const LoadCase& c, const fs::path& path) {
  switch (c.entry) {
    case Entry::zeroDeviceLink:
      fs::create_symlink("/dev/zero", path);
      break;
    case Entry::fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Entry::folder:
      fs::create_directory(path);
      break;
    case Entry::profileOfSize: {
      const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n <value>";
      kpl_test::writeBytes(path, head + std::string(c.valueSize, 'v') + "</value>\r\n</profile>\r\n");
      break;
    }
  }
}

class ProfileLoad : public ::testing::TestWithParam<LoadCase> {};

// The load runs in a child with an alarm, so a load that hangs fails the case
// instead of the whole run.
TEST_P(ProfileLoad, OnlyModestRegularFiles) {
  const LoadCase& c = GetParam();
  TempFolder folder;
  const fs::path path = folder.file("Quillrest.xml");
  prepare(c, path);
  const fs::file_status before = fs::symlink_status(path);
  const auto sizeBefore = c.entry == Entry::profileOfSize ? fs::file_size(path) : 0;
  const int result = kpl_test::exitCodeInChild(
      [&] {
        ProfileFile profile;
        const bool loaded = profile.load(folder.widePath("Quillrest.xml"));
        const bool whole = loaded && profile.getValue(u"", u"value", u"").length() == c.valueSize;
        return loaded ? (whole ? 1 : 2) : 0;
      },
      10);
  ASSERT_NE(result, -1) << "the load did not return";
  EXPECT_EQ(result, c.accepted ? 1 : 0);
  EXPECT_EQ(fs::symlink_status(path).type(), before.type());
  if (c.entry == Entry::profileOfSize) {
    EXPECT_EQ(fs::file_size(path), sizeBefore);
  }
}

constexpr std::size_t c_megabyte = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileLoad,
    ::testing::Values(LoadCase{"LinkToDevZero", Entry::zeroDeviceLink, 0, false},
                      LoadCase{"Fifo", Entry::fifo, 0, false}, LoadCase{"Folder", Entry::folder, 0, false},
                      LoadCase{"JustBelowTheCap", Entry::profileOfSize, c_megabyte - 100, true},
                      LoadCase{"JustAboveTheCap", Entry::profileOfSize, c_megabyte, false},
                      LoadCase{"HundredMegabytes", Entry::profileOfSize, 100 * c_megabyte, false}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

}  // namespace
