// The shared heap: blocks of any size are whole, aligned and given back.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kplinterface/kplinterface.h"

namespace {

class SharedHeap : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SharedHeap, BlockIsWholeAndAligned) {
  const std::uint32_t size = GetParam();
  auto* block = static_cast<unsigned char*>(kplIMalloc(size));
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t));
  std::memset(block, 0xA5, size);  // the sanitizer catches a block shorter than asked
  EXPECT_EQ(0xA5, block[size - 1]);
  kplIFree(block);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SharedHeap, ::testing::Values(1u, 24u, 4096u, 1u << 20));

}  // namespace
