#pragma once
// The second cat's announcement: shows the picture of the cat that joins, chosen by the
// starting cat the remote parameters gave (the one the player did not start with).
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PanelUnlockCatAfterTutorial : public Component {
    ZT_COMPONENT(PanelUnlockCatAfterTutorial)
public:
    std::vector<Ref<Image>> catSet;  // by starting-cat index
    Ref<Image> catReceive;

    void Start() override;
    // The entry for a starting-cat index, kept inside the list (0 when the list is empty).
    static size_t Entry(int firstPlayerIndex, size_t count);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, catSet);
        ZT_FIELD(b, catReceive);
    }
};

}  // namespace zt
