#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FreeMemory.h"

namespace {

// Blocks small enough to come from the heap, freed below one that is kept:
// the heap cannot shrink from its top, so only a trim gives the holes back.
TEST(FreeMemory, GivesFreedHeapHolesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator is not glibc's";
#endif
    constexpr std::size_t kBlock = std::size_t{16} * 1024;
    constexpr int kBlocks = 4096;  // 64 MB
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        for (std::size_t b = 0; b < kBlock; b += 4096) blocks.back()[b] = 1;  // resident
    }
    std::unique_ptr<char[]> top(new char[kBlock]);
    blocks.clear();
    const double before = platform::FreeMemory::residentMb();
    platform::FreeMemory::returnToSystem();
    EXPECT_LT(platform::FreeMemory::residentMb(), before - 32.0);
    top[0] = 0;
}

}  // namespace
