#pragma once
// Tests that draw with the window's own code into an offscreen target, no display needed.
#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/OffscreenRenderer.hpp"

namespace zt::test {

class OffscreenFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        std::string err;
        off_ = OffscreenRenderer::Create(&err);
        ASSERT_TRUE(off_) << err;
    }
    std::unique_ptr<OffscreenRenderer> off_;
};

}  // namespace zt::test
