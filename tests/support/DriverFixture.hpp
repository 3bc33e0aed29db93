#pragma once
// The game in a fresh temporary data folder, played through the headless driver the way
// a script plays it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/HeadlessDriver.hpp"
#include "platform/device/WallClock.hpp"
#include "tests/support/TempFolder.hpp"

namespace zt::test {

class DriverFixture : public ::testing::Test {
protected:
    TempFolder folder{"zt-driver"};
    std::string dir = folder.Path();
    std::unique_ptr<HeadlessDriver> driver;

    // Starts the game with this seed and local wall clock; every restart uses the same.
    // Unless `withTutorial`, the save is that of a player past the tutorial (the full room),
    // reached by a restart with the step saved as done.
    void StartGame(uint64_t seed, const char* now, bool withTutorial = false) {
        ASSERT_FALSE(dir.empty()) << "no temporary folder";
        driver = std::make_unique<HeadlessDriver>([this, seed, now] {
            GameOptions o;
            o.dataDir = dir;
            o.headless = true;
            o.seed = seed;
            o.nowTicks = ParseLocalDateTime(now);
            return o;
        });
        std::string err;
        ASSERT_TRUE(driver->Start(&err)) << err;
        if (withTutorial) return;
        ASSERT_EQ(Do("set int TutorialAtStart 5"), "ok");
        ASSERT_EQ(Do("restart"), "ok");
    }
    void TearDown() override { driver.reset(); }  // quits before the folder goes
    std::string Do(const std::string& cmd) { return driver->Execute(cmd); }
};

}  // namespace zt::test
