#pragma once
// Marks a pointer placed inside a window template: it removes its object when it starts,
// so such pointers never stay on screen.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class TutorialPointing : public Component {
    ZT_COMPONENT(TutorialPointing)
public:
    void Start() override;

    template <typename B>
    static void Reflect(B&) {}
};

}  // namespace zt
