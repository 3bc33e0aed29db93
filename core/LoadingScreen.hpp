#pragma once
// The loading scene's bar: fills to about 40%, pauses, fills to full, holds, then asks for
// "MainScene". It counts unscaled frame time, so a paused game (time scale 0) still loads.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class LoadingScreen : public Component {
    ZT_COMPONENT(LoadingScreen)
public:
    Ref<Image> fill;  // the bar, 0..1
    std::string nextScene = "MainScene";

    void Start() override;
    float Shown() const { return t_; }

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, fill);
    }

private:
    float t_ = 0;
    Routine Load();
    void Show(float value);
};

}  // namespace zt
