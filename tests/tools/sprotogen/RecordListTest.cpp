#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "sproto/DecodeError.h"
#include "sproto/Writer.h"
#include "wide/Wide.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation hooks (its allocator_interface.h, declared here as
// the compiler's package may leave the header out).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t),
    void (*free_hook)(const volatile void*));
#define DICEBOARD_ALLOCATION_HOOK 1
#endif

namespace diceboard {
namespace {

#ifdef DICEBOARD_ALLOCATION_HOOK
// The largest single block taken while a Watch lives.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

extern "C" void OnMalloc(const volatile void*, std::size_t size) {
    if (watching.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
}
extern "C" void OnFree(const volatile void*) {}

struct Watch {
    Watch() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        EXPECT_TRUE(installed);
        largest = 0;
        watching = true;
    }
    ~Watch() { watching = false; }
    std::size_t Largest() const { return largest.load(); }
};
#endif

// A message whose list declares `rows` rows of `rowBytes` bytes each (a row shorter
// than a struct header does not decode).
sproto::Bytes ListOf(std::size_t rows, std::size_t rowBytes) {
    sproto::Bytes out;
    sproto::Writer w(out);
    w.BeginList(0);
    for (std::size_t i = 0; i < rows; ++i) {
        std::size_t mark = w.BeginRow();
        w.RowStream().resize(w.RowStream().size() + rowBytes);
        w.EndRow(mark);
    }
    w.EndList();
    w.Close();
    return out;
}

TEST(GeneratedListDecoding, TakesNoMoreRoomAheadThanTheListsBytesFill) {
#ifndef DICEBOARD_ALLOCATION_HOOK
    GTEST_SKIP() << "needs the sanitizer's allocation hook";
#else
    static_assert(sizeof(WIDE_ROW) > 100, "the row must be much wider than its encoding");
    struct Case {
        std::size_t rows;
        std::size_t rowBytes;
        bool decodes;
    };
    // Empty rows (4 bytes each on the wire) fail at the first row; rows holding an
    // empty struct (6 bytes) all decode.
    const Case cases[] = {{50000, 0, false}, {2000, 0, false}, {20000, 2, true}};
    // Besides the list: the error thrown, its text.
    constexpr std::size_t kSlack = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.rowBytes << " bytes");
        sproto::Bytes bytes = ListOf(c.rows, c.rowBytes);
        Watch watch;
        if (c.decodes) {
            WIDE_LIST_PROTO message{std::span<const std::uint8_t>(bytes)};
            EXPECT_EQ(message.rows().size(), c.rows);
            // Past the reservation the list grows by doubling, as it decodes.
            EXPECT_LE(watch.Largest(), 2 * c.rows * sizeof(WIDE_ROW) + bytes.size());
        } else {
            EXPECT_THROW(WIDE_LIST_PROTO{std::span<const std::uint8_t>(bytes)},
                         sproto::DecodeError);
            EXPECT_LE(watch.Largest(), bytes.size() + kSlack);
        }
    }
#endif
}

}  // namespace
}  // namespace diceboard
