#pragma once
// Shows its object only while a saved flag says so: with `isSame`, only when the flag is 1;
// without, only when it is anything but 1 (absent reads as 0). Checked each time the object
// becomes active.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AutoSetActiveBySavedFlag : public Component {
    ZT_COMPONENT(AutoSetActiveBySavedFlag)
public:
    std::string pref;
    bool isSame = true;

    void OnEnable() override;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, pref);
        ZT_FIELD(b, isSame);
    }
};

}  // namespace zt
