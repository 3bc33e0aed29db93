#pragma once
// A background layer of faint streaks behind the runner, repeating across its rect and
// shifted by the Image's texture offset (one offset of 1 is one repeat). The streaks show
// while the offset moves and fade out when it stands still.
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class SpeedStreaksView : public Component {
    ZT_COMPONENT(SpeedStreaksView)
public:
    static constexpr int kRepeats = 3;  // pattern repeats across the rect
    float fullAtRate = 0.6f;          // offset per second at which the streaks are fully shown
    Color color{255, 255, 255, 150};

    void Update() override;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;
    float Visibility() const { return shown_; }

private:
    const class Image* OffsetSource();
    Ref<class Image> image_;  // found once, not by a cast over the components every frame
    float last_ = 0;
    float shown_ = 0;
};

}  // namespace zt
