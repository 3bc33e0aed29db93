#pragma once
#include "platform/engine/Component.hpp"

namespace zt {

// Places the active children in rows of `columns` cells, left to right, top to bottom,
// and sizes the object to hold them.
class GridLayout : public Component {
    ZT_COMPONENT(GridLayout)
public:
    Vec2 cellSize{150, 150};
    Vec2 spacing{10, 10};
    int columns = 3;
    float padding = 0;
    void Layout();
    void Update() override { Layout(); }
};

}  // namespace zt
