#pragma once
// The wear control of the item already worn cannot be pressed; this shows it: a grey face
// reading "Worn" instead of "Wear". It follows the button, so it holds whoever disables it.
#include <string>

#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {

class WornLook : public Component {
    ZT_COMPONENT(WornLook)
public:
    Ref<Button> button;
    Ref<Image> face;
    Ref<LocalizedText> label;
    Color wornColor{170, 170, 170};
    std::string wornTerm = "Worn";
    std::string wearTerm = "Equip";

    void Start() override;
    void Update() override;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, button);
        ZT_FIELD(b, face);
        ZT_FIELD(b, label);
    }

private:
    void Show(bool worn);
    Color wearColor_;
    bool shownWorn_ = false;
};

}  // namespace zt
