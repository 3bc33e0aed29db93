#include "app/tools/sim/SharedPrefStore.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zt::sim {
namespace {

// The store remembers the key object it was last asked with; a key object whose text changed
// in place since is another key, whatever its length and wherever the change is.
TEST(SharedPrefStoreTest, AKeyObjectChangedInPlaceIsAnotherKey) {
    auto save = std::make_shared<SimSave>();
    SharedPrefStore store(save);
    for (size_t length = 1; length <= 24; ++length) {
        for (size_t at = 0; at < length; ++at) {
            std::string key(length, 'k');
            key[0] = static_cast<char>('A' + length);  // a key of its own for each length
            store.SetInt(key, static_cast<int>(length));
            ASSERT_EQ(store.GetInt(key, -1), static_cast<int>(length));
            const char was = key[at];
            key[at] = 'x';
            EXPECT_EQ(store.GetInt(key, -1), -1) << "length " << length << ", changed at " << at;
            key[at] = was;
            EXPECT_EQ(store.GetInt(key, -1), static_cast<int>(length)) << "length " << length;
        }
    }
    std::string longer = "GoldCoin";
    store.SetInt(longer, 7);
    longer += "s";
    EXPECT_EQ(store.GetInt(longer, -1), -1);
    longer.pop_back();
    EXPECT_EQ(store.GetInt(longer, -1), 7);
}

TEST(SharedPrefStoreTest, AKeyReadAsAbsentIsFoundOnceWritten) {
    auto save = std::make_shared<SimSave>();
    SharedPrefStore store(save);
    const std::string asked = "PVE Rival Stage";
    EXPECT_EQ(store.GetInt(asked, 3), 3);
    store.SetInt(std::string("PVE Rival Stage"), 5);  // another object with the same text
    EXPECT_EQ(store.GetInt(asked, 3), 5);
    EXPECT_EQ(store.GetFloat(asked, 1.5f), 1.5f);  // a read with another type gets the default
    const std::string same = "LostCount";
    EXPECT_EQ(store.GetInt(same, -1), -1);
    store.SetInt(same, 2);  // written through the object that found it absent
    EXPECT_EQ(store.GetInt(same, -1), 2);
}

// More key objects than the store remembers, asked in turn: each still reads its own value.
TEST(SharedPrefStoreTest, ManyKeysAskedInTurnKeepTheirValues) {
    auto save = std::make_shared<SimSave>();
    SharedPrefStore store(save);
    std::vector<std::string> keys;
    for (int i = 0; i < 700; ++i) keys.push_back("Key " + std::to_string(i));
    for (int i = 0; i < 700; ++i) store.SetInt(keys[static_cast<size_t>(i)], i * 3);
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 700; i += round + 1)
            ASSERT_EQ(store.GetInt(keys[static_cast<size_t>(i)], -1), i * 3) << keys[static_cast<size_t>(i)];
    EXPECT_EQ(save->size(), 700u);
}

TEST(SharedPrefStoreTest, ASecondSessionsStoreFindsTheFirstOnesValues) {
    auto save = std::make_shared<SimSave>();
    {
        SharedPrefStore first(save);
        first.SetInt("Level", 4);
        first.SetFloat("MaxSpeed", 6.5f);
        first.SetString("DistanceRun", "1200");
    }
    SharedPrefStore second(save);
    EXPECT_EQ(second.GetInt("Level", 0), 4);
    EXPECT_EQ(second.GetFloat("MaxSpeed", 0.0f), 6.5f);
    EXPECT_EQ(second.GetString("DistanceRun", "0"), "1200");
    EXPECT_EQ(second.GetInt("Diamond", -2), -2);
}

}  // namespace
}  // namespace zt::sim
