#pragma once
#include <vector>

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

private:
    // What the last layout used and wrote. A layout whose settings and placed children are
    // the same, and whose cells still hold the rectangles it wrote, would write nothing new.
    bool WouldChangeNothing() const;
    struct Cell {
        bool placed = false;
        RectF rect;
    };
    bool laidOut_ = false;
    Vec2 usedCellSize_, usedSpacing_;
    int usedColumns_ = 0;
    float usedPadding_ = 0;
    float usedHeight_ = 0;  // the height it made room for
    std::vector<Cell> cells_;  // by child index
};

}  // namespace zt
