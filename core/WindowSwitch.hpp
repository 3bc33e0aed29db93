#pragma once
// The window bar as the features below it see it: a challenge start closes the open window.
// The bar lives in a module above them and implements this.
#include "platform/engine/Component.hpp"

namespace zt {

class WindowSwitch : public Component {
public:
    // Closes the open window (if any) and clears every button's selected look.
    virtual void Close() = 0;
};

}  // namespace zt
