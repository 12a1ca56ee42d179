#include <gtest/gtest.h>

#include "child_process_support.h"
#include "file_test_support.h"
#include "kpl/file_kpl.h"

namespace {

using kpl::BaseStream;
using kpl::File;
using kpl::String;
using kpl_test::TempFolder;

// A child whose files may not grow past a few kilobytes stands for a full disk.
TEST(Stream, WriteErrorStopsTheTextAndSetsTheErrorFlag) {
  TempFolder folder;
  const String path = folder.widePath("full.xml");
  const int result = kpl_test::exitCodeInChild([&] {
    kpl_test::limitFileSize(4096);
    File file;
    if (!file.open(path, BaseStream::c_write, BaseStream::c_utf8)) return 3;
    // More than the C library buffers, so a write reaches the limit.
    const bool wroteBig = file.writeText(String(64 * 1024, u'a'));
    const bool flagged = file.isError();
    const bool wroteMore = file.writeText(u"more");
    return !wroteBig && flagged && !wroteMore ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
