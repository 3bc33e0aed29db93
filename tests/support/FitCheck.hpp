#pragma once
// The fit check: measures every label under a root with the real font, laid out as the
// window draws it, and names each one whose drawn extent leaves its own box, its panel or
// the canvas, and each pair of shown sibling labels that overlap.
#include <string>
#include <vector>

#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"
#include "platform/sdl/SdlRenderer.hpp"

namespace zt::test {

inline constexpr float kFitSlack = 1.0f;  // sub-pixel placement, not a fault

inline bool Inside(const RectF& in, const RectF& out) {
    return in.x >= out.x - kFitSlack && in.y >= out.y - kFitSlack && in.x + in.w <= out.x + out.w + kFitSlack &&
           in.y + in.h <= out.y + out.h + kFitSlack;
}

inline bool Overlap(const RectF& a, const RectF& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kFitSlack && h > kFitSlack;
}

inline std::string Describe(const RectF& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return "[" + n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h) + "]";
}

// The panel a label sits on: the nearest ancestor that draws a shape, or whose first child
// with a shape covers it whole (a window root with its frame or backing as a child).
inline const SceneObject* PanelOf(const SceneObject& label) {
    for (const SceneObject* o = label.Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Image>() && o->rect.w > 0 && o->rect.h > 0) return o;
        for (int i = 0; i < o->ChildCount(); ++i) {
            const SceneObject* c = o->Child(i);
            if (c->GetComponent<Image>() && c->rect.x <= 0 && c->rect.y <= 0 && c->rect.w >= o->rect.w &&
                c->rect.h >= o->rect.h && o->rect.w > 0)
                return o;
        }
    }
    return nullptr;
}

struct Label {
    const SceneObject* object;
    RectF box;
    RectF extent;
};

inline void CollectLabels(const SceneObject& o, SdlRenderer& painter, std::vector<Label>& out,
                          std::vector<std::string>& faults) {
    if (o.IsDestroyed()) return;
    if (const Text* t = o.GetComponent<Text>(); t && !t->text.empty()) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Text;
        cmd.rect = o.WorldRect();
        cmd.text = t->text;
        cmd.fontSize = t->fontSize;
        cmd.align = t->align;
        cmd.bold = t->bold;
        cmd.outline = t->outline;
        RectF extent;
        if (!painter.MeasureText(cmd, &extent)) faults.push_back(o.Path() + ": cannot measure: " + painter.LastError());
        else out.push_back({&o, cmd.rect, extent});
    }
    for (int i = 0; i < o.ChildCount(); ++i) CollectLabels(*o.Child(i), painter, out, faults);
}

// Every fault as "PATH \"TEXT\": what", empty when everything fits. Hidden labels are
// measured too (they show later with the text they hold now); only shown ones can overlap.
inline std::vector<std::string> CheckFit(const SceneObject& root, SdlRenderer& painter) {
    std::vector<Label> labels;
    std::vector<std::string> faults;
    CollectLabels(root, painter, labels, faults);
    const RectF canvas{0, 0, 720, 1280};
    for (const Label& l : labels) {
        const std::string who = l.object->Path() + " \"" + l.object->GetComponent<Text>()->text + "\"";
        if (!Inside(l.extent, l.box))
            faults.push_back(who + ": drawn " + Describe(l.extent) + " leaves its box " + Describe(l.box));
        if (const SceneObject* panel = PanelOf(*l.object); panel && !Inside(l.extent, panel->WorldRect()))
            faults.push_back(who + ": drawn " + Describe(l.extent) + " leaves its panel " + panel->Path() + " " +
                             Describe(panel->WorldRect()));
        if (!Inside(l.extent, canvas)) faults.push_back(who + ": drawn " + Describe(l.extent) + " leaves the canvas");
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Label &a = labels[i], &b = labels[j];
            if (a.object->Parent() != b.object->Parent()) continue;
            if (!a.object->ActiveInHierarchy() || !b.object->ActiveInHierarchy()) continue;
            if (Overlap(a.extent, b.extent))
                faults.push_back(a.object->Path() + " and " + b.object->Path() + " overlap: " + Describe(a.extent) +
                                 " and " + Describe(b.extent));
        }
    return faults;
}

}  // namespace zt::test
