/*
 * Each maker adds a named child, puts the widget component on it and returns that component for
 * further setup. The term label builds on the plain label and the decor shape on the plain image,
 * so a change to either base reaches both kinds. The parent is dereferenced unchecked and must not
 * be null.
 */
#include "content/UiBuild.hpp"

#include "platform/localization/LocalizedText.hpp"

namespace zt {

Text* AddText(SceneObject* parent, const std::string& name, RectF r, const std::string& s, const TextStyle& style) {
    Text* t = parent->AddChild(name, r)->AddComponent<Text>();
    ApplyTextStyle(*t, style);
    t->text = s;
    return t;
}

Text* AddTermLabel(SceneObject* parent, const std::string& name, RectF r, const std::string& term,
                   const TextStyle& style) {
    Text* t = AddText(parent, name, r, "", style);
    auto* loc = t->gameObject().AddComponent<LocalizedText>();
    // Set before Follow, so the label already has its term when it starts following.
    loc->term = term;
    // A label built hidden is read, and must follow switches, before it is first shown.
    loc->Follow();
    return t;
}

Image* AddImage(SceneObject* parent, const std::string& name, RectF r, Color c) {
    Image* img = parent->AddChild(name, r)->AddComponent<Image>();
    img->color = c;
    return img;
}

Image* AddDecor(SceneObject* parent, const std::string& name, RectF r, Color c) {
    Image* img = AddImage(parent, name, r, c);
    img->raycastTarget = false;
    return img;
}

}  // namespace zt
