#pragma once
// One layer of the race's backdrop (sky, hills, track): a picture repeated side by side,
// shifted by its Image's texture offset (a fraction of one repeat, which a far layer's
// BackgroundScroll advances with the cat's speed). The layer spans the camera's
// view horizontally wherever the camera goes, so it never runs out; its height stays as
// authored, with a plain colour past the picture's edge.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"

namespace zt {

class RaceLayerView : public Component {
    ZT_COMPONENT(RaceLayerView)
public:
    std::string art;             // content/art/NAME.svg, one repeat
    float tileW = 720, tileH = 300;  // world pixels of one repeat
    bool alignBottom = false;    // the picture sits at the rect's bottom (else its top)
    Color fill{0, 0, 0, 0};      // the rest of the rect
    bool anchoredToWorld = false;  // the track: fixed in the world; far layers: with the camera

    void Update() override;
    void Draw(DrawList& out, const RectF& rect, float alpha) override;
};

}  // namespace zt
