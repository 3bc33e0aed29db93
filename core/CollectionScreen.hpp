#pragma once
// What an item card asks of the collection window: rebuild every tab after a wear. The
// window lives in a module above the run loop, so the game master holds it through this.
#include "platform/engine/Component.hpp"

namespace zt {

class CollectionScreen : public Component {
public:
    virtual void UpdateUI() = 0;
};

}  // namespace zt
