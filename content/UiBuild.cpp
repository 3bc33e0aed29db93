#include "content/UiBuild.hpp"

#include "platform/localization/LocalizedText.hpp"

namespace zt {

Text* AddText(SceneObject* parent, const std::string& name, RectF r, const std::string& s, float size, Color c,
              TextAlign align, bool bold) {
    Text* t = parent->AddChild(name, r)->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = c;
    t->align = align;
    t->bold = bold;
    return t;
}

Text* AddTermLabel(SceneObject* parent, const std::string& name, RectF r, const std::string& term, float size,
                   Color c, TextAlign align, bool bold) {
    Text* t = AddText(parent, name, r, "", size, c, align, bold);
    auto* loc = t->gameObject().AddComponent<LocalizedText>();
    loc->term = term;
    // A label built hidden is read, and must follow switches, before it is first shown.
    loc->Follow();
    return t;
}

Image* AddImage(SceneObject* parent, const std::string& name, RectF r, Color c, float radius, Image::Shape shape) {
    Image* img = parent->AddChild(name, r)->AddComponent<Image>();
    img->color = c;
    img->cornerRadius = radius;
    img->shape = shape;
    return img;
}

Image* AddDecor(SceneObject* parent, const std::string& name, RectF r, Color c, float radius, Image::Shape shape) {
    Image* img = AddImage(parent, name, r, c, radius, shape);
    img->raycastTarget = false;
    return img;
}

}  // namespace zt
