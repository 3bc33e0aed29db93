#include "content/BoostBar.hpp"

#include <string>

#include "content/UiBuild.hpp"
#include "platform/engine/Button.hpp"

namespace zt {
namespace {
constexpr Color kWhite{255, 255, 255};

// A round badge; `fill` adds the countdown ring that the boost timer drives. The badge
// shows a multiplier ("x2") as is, or the translation of `term` when one is given.
SceneObject* AddBadge(SceneObject* parent, const std::string& name, int slot, const std::string& multiplier,
                      const char* term, Color c, Image** fill) {
    SceneObject* o = parent->AddChild(name, {0, 84.0f * static_cast<float>(slot), 76, 76});
    Image* bg = o->AddComponent<Image>();
    bg->shape = Image::Shape::Ellipse;
    bg->color = c;
    bg->raycastTarget = false;
    if (fill) {
        Image* f = AddDecor(o, "Fill", {0, 0, 76, 76}, Color{255, 255, 255, 90}, 0, Image::Shape::Ellipse);
        f->fillMethod = Image::Fill::Vertical;
        *fill = f;
    }
    if (term)
        AddTermLabel(o, "Label", {0, 0, 76, 76}, term, 28, kWhite, TextAlign::Center, true);
    else
        AddText(o, "Label", {0, 0, 76, 76}, multiplier, 28, kWhite, TextAlign::Center, true);
    o->SetActive(false);  // the buff control shows the running ones
    return o;
}
}  // namespace

AutorunControl* BuildBoostBar(SceneObject* canvas, BuffControl* buffs) {
    SceneObject* column = canvas->AddChild("Boosts", {14, 300, 76, 600});
    Image* fill = nullptr;
    AddBadge(column, "ExpAds", 0, "", "ExpBoost", Color{90, 150, 230}, &fill);
    buffs->expBuffFill = fill;
    AddBadge(column, "GoldAds", 1, "x2", nullptr, Color{230, 170, 40}, &fill);
    buffs->goldBuffFill = fill;
    AddBadge(column, "X4All", 2, "x4", nullptr, Color{220, 90, 90}, &fill);
    buffs->x4All = fill;
    AddBadge(column, "X3All", 3, "x3", nullptr, Color{200, 110, 200}, &fill);
    buffs->x3All = fill;
    buffs->x2Buff = AddBadge(column, "X2Boost", 4, "x2", nullptr, Color{120, 180, 90}, nullptr);
    buffs->x3Buff = AddBadge(column, "X3Boost", 5, "x3", nullptr, Color{90, 170, 170}, nullptr);
    buffs->x4Buff = AddBadge(column, "X4Boost", 6, "x4", nullptr, Color{170, 90, 60}, nullptr);

    Image* bg = AddImage(canvas, "AutorunButton", {14, 1010, 150, 96}, Color{}, 24);
    SceneObject* o = &bg->gameObject();
    AddTermLabel(o, "Label", {0, 0, 150, 96}, "Autorun", 26, kInk, TextAlign::Center, true);
    auto* autorun = o->AddComponent<AutorunControl>();
    bg->color = autorun->autorunColorOff;
    Button* b = o->AddComponent<Button>();
    autorun->autoRunButton = b;
    b->Bind(autorun, "AutorunClick");
    return autorun;
}

}  // namespace zt
