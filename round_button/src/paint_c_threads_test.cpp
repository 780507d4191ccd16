// orbkey_paint keeps a button and its surfaces for each thread: threads that
// paint at once get what one thread alone gets.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "OrbKey/round_button_c.h"

namespace {

struct Paint {
    orbkey_properties properties;
    std::vector<std::uint32_t> pixels;
};

Paint Painted(const orbkey_properties& p) {
    Paint made{p, std::vector<std::uint32_t>(static_cast<std::size_t>(p.width) * p.height)};
    const orbkey_status status =
        orbkey_paint(&p, made.pixels.data(), static_cast<std::size_t>(p.width) * 4,
                     made.pixels.size() * sizeof(std::uint32_t));
    EXPECT_EQ(status, ORBKEY_OK) << orbkey_thread_error();
    return made;
}

TEST(OrbKeyPaintThreads, ThreadsPaintingAtOnceGetWhatOneThreadGets) {
    std::vector<Paint> expected;
    for (int i = 0; i < 6; ++i) {
        orbkey_properties p;
        ASSERT_EQ(orbkey_properties_init(&p), ORBKEY_OK);
        p.width = 40 + 13 * i;
        p.height = 30 + 17 * (i % 3);
        p.icon_number = i;
        p.focused = i % 2;
        p.focus_ring = 1;
        p.mouse_state = i % 3;
        p.enabled = i != 4;
        expected.push_back(Painted(p));
    }
    std::atomic<int> differing{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&expected, &differing, t] {
            for (std::size_t round = 0; round < 40; ++round) {
                const Paint& want = expected[(t + round * (t + 1)) % expected.size()];
                if (Painted(want.properties).pixels != want.pixels) ++differing;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(differing.load(), 0);
}

}  // namespace
