/*
 * Scrolls by changing firstRow and letting Arrange place the rows and switch them on or off. Rows
 * are counted without destroyed children, which may still be in the child list.
 */
#include "content/ScrollList.hpp"

#include <algorithm>

#include "platform/engine/SceneObject.hpp"

namespace zt {

int ScrollList::RowCount() const {
    const SceneObject* list = gameObject().Child(0);
    if (!list) return 0;
    int n = 0;
    for (int i = 0; i < list->ChildCount(); ++i) n += list->Child(i)->IsDestroyed() ? 0 : 1;
    return n;
}

// A tenth of a row is added before dividing: a box 700 high with rows of 178 gives 717.8 / 178, so
// 4, where 700 / 178 would give 3.
int ScrollList::VisibleRows() const {
    const SceneObject* list = gameObject().Child(0);
    if (!list || rowHeight <= 0) return 1;
    // The last row needs no gap below it.
    return std::max(1, static_cast<int>((list->rect.h + rowHeight * 0.1f) / rowHeight));
}

void ScrollList::ScrollUp() {
    firstRow = std::max(0, firstRow - 1);
    Arrange();
}

void ScrollList::ScrollDown() {
    firstRow = std::min(firstRow + 1, std::max(0, RowCount() - VisibleRows()));
    Arrange();
}

void ScrollList::Arrange() {
    SceneObject* list = gameObject().Child(0);
    if (!list) return;
    const int rows = RowCount(), visible = VisibleRows();
    // Rows may have gone since the last call, so firstRow is pulled back to the last full view.
    firstRow = std::clamp(firstRow, 0, std::max(0, rows - visible));
    int row = 0;
    for (int i = 0; i < list->ChildCount(); ++i) {
        SceneObject* c = list->Child(i);
        if (c->IsDestroyed()) continue;
        const int at = row++ - firstRow;
        c->rect.x = 0;
        c->rect.y = static_cast<float>(at) * rowHeight;
        const bool shown = at >= 0 && at < visible;
        if (c->ActiveSelf() != shown) c->SetActive(shown);
    }
}

}  // namespace zt
