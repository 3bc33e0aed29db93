#pragma once
// The layouts the game ships, loaded once for tests that build windows without the game.
#include <string>

#include <gtest/gtest.h>

#include "content/GameContent.hpp"
#include "content/Layout.hpp"

namespace zt::test {

inline const LayoutSet& ShippedLayouts() {
    static const LayoutSet set = [] {
        LayoutSet s;
        std::string error;
        EXPECT_TRUE(s.Load(DefaultContentDir() + "/layouts", &error)) << error;
        return s;
    }();
    return set;
}

}  // namespace zt::test
