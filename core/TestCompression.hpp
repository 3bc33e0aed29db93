#pragma once
// Kept on its object for the scene's sake; it does nothing.
#include "platform/engine/Component.hpp"

namespace zt {

class TestCompression : public Component {
    ZT_COMPONENT(TestCompression)
};

}  // namespace zt
