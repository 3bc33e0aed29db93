#pragma once
// The confirm control of the second cat's announcement: it sits one level below the panel's
// root and removes the whole panel.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class ReceiveCatPanel : public Component {
    ZT_COMPONENT(ReceiveCatPanel)
public:
    void DoneReceive();

    template <typename B>
    static void Reflect(B& b) {
        ZT_OP(b, DoneReceive);
    }
};

}  // namespace zt
