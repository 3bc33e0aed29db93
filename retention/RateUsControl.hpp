#pragma once
// The rate-us panel: five stars and a submit button. Only five stars lead to the store
// page and stop further panels; any lower rating just closes it.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

class RateUsControl : public Component {
    ZT_COMPONENT(RateUsControl)
public:
    std::vector<Ref<SceneObject>> star;  // the filled stars, left to right
    int32_t rateScore = 4;

    void ChooseStar(int index);
    void Rate();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, star);
        ZT_FIELD(b, rateScore);
        ZT_OP(b, ChooseStar);
        ZT_OP(b, Rate);
    }
};

}  // namespace zt
