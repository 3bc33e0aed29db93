/*
 * Redresses the skeleton and relabels it when the picture's sprite changes; an empty sprite keeps
 * the last cat.
 */
#include "content/CatPortrait.hpp"

#include "content/CatView.hpp"

namespace zt {

void CatPortrait::Update() {
    const Image* p = picture.Get();
    if (!p || p->sprite.empty() || p->sprite == shown_) return;
    shown_ = p->sprite;
    // Any name but "Harle" gets the skin of index 0.
    if (SkeletonAnimation* s = skeleton.Get()) s->skeleton.SetSkin(CatView::DefaultSkinNames(shown_ == "Harle" ? 1 : 0));
    if (Text* t = nameLabel.Get()) t->text = shown_;
}

}  // namespace zt
