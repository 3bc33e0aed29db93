// The silent backend over a long run: what it remembers stays bounded.
#include <gtest/gtest.h>

#include "platform/engine/NullAudioBackend.hpp"

namespace zt {
namespace {

TEST(NullAudioBackendHistoryTest, KeepsTheLatestEffectsAndCountsAll) {
    NullAudioBackend null;
    constexpr size_t kPlayed = 10 * NullAudioBackend::kKeptEffects + 3;
    for (size_t i = 0; i < kPlayed; ++i) null.PlayEffect("fx" + std::to_string(i));
    const auto& kept = null.Effects();
    EXPECT_GE(kept.size(), NullAudioBackend::kKeptEffects);
    EXPECT_LE(kept.size(), 2 * NullAudioBackend::kKeptEffects);
    // The newest ones, still in order.
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], "fx" + std::to_string(kPlayed - kept.size() + i));
    EXPECT_EQ(null.EffectsPlayed(), kPlayed);
    EXPECT_NE(null.Describe().find("last=fx" + std::to_string(kPlayed - 1) + " count=" + std::to_string(kPlayed)),
              std::string::npos)
        << null.Describe();
}

}  // namespace
}  // namespace zt
