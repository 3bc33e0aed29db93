#pragma once
// A panel that sums up the runner's effective stats, rewritten each time it becomes active and
// each time Refresh is called (a panel shown by its canvas group stays active throughout).
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PlayerController;

class InformationShowing : public Component {
    ZT_COMPONENT(InformationShowing)
public:
    Ref<Text> value;
    std::vector<Ref<SceneObject>> unlockList;

    void OnEnable() override;
    void Refresh();

    // "+ 5.0 m/s\n\n+ 2.5 m/s2\n\n+ 1.0%"
    static std::string Summary(const PlayerController& player);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, value);
        ZT_FIELD_OPTIONAL(b, unlockList);
        ZT_OP(b, Refresh);
    }
};

}  // namespace zt
