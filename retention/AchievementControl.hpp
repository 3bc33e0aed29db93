#pragma once
// The achievement window's rows, by goal position, and the window itself: opened from the
// right-hand bar, closed by its own control. It stays built while hidden so the checker can
// keep every row current.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "retention/Achive.hpp"

namespace zt {

class AchievementControl : public Component {
    ZT_COMPONENT(AchievementControl)
public:
    std::vector<Ref<Achive>> achives;  // position = goal
    Ref<SceneObject> window;

    // The row at a goal position, or null when the list has none there.
    Achive* Row(int index) const;
    // Shows the window with every row evaluated now; counts no play time.
    void Open();
    void Close();
    bool IsOpen() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, achives);
        ZT_FIELD(b, window);
        ZT_OP(b, Open);
        ZT_OP(b, Close);
    }
};

}  // namespace zt
