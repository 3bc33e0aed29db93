#pragma once
// A list that scrolls a row at a time: the rows under its first child are stacked top to
// bottom, and only those wholly inside that child's box are shown, so nothing is drawn over
// the window's edge. Its up and down controls are bound to ScrollUp and ScrollDown.
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class ScrollList : public Component {
    ZT_COMPONENT(ScrollList)
public:
    float rowHeight = 178;  // a row and the gap below it
    int firstRow = 0;       // the row shown at the top

    void ScrollUp();
    void ScrollDown();
    // Stacks the rows and shows those that fit; also run every frame, as rows come and go.
    void Arrange();
    void Update() override { Arrange(); }
    int RowCount() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, firstRow);
        ZT_OP(b, ScrollUp);
        ZT_OP(b, ScrollDown);
    }

private:
    int VisibleRows() const;
};

}  // namespace zt
