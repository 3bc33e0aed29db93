#pragma once
// Gold and experience multipliers of the running boosts, each 1..100.
#include "platform/engine/Component.hpp"

namespace zt {

class BuffControl : public Component {
    ZT_COMPONENT(BuffControl)
public:
    int expMulti = 1;
    int goldMulti = 1;
};

}  // namespace zt
