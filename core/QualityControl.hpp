#pragma once
// Asks for 60 frames a second without vertical sync; the desktop loop paces itself to it.
#include "platform/engine/Component.hpp"

namespace zt {

class QualityControl : public Component {
    ZT_COMPONENT(QualityControl)
public:
    static constexpr int kFrameRate = 60;
    void Start() override;
};

}  // namespace zt
