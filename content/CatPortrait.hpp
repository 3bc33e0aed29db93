#pragma once
// The picture of the second cat's announcement: dresses its skeleton as the cat its image
// names ("Blossom" or "Harle") and writes the name under it, whenever the name changes.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

class CatPortrait : public Component {
    ZT_COMPONENT(CatPortrait)
public:
    Ref<Image> picture;  // its sprite names the cat
    Ref<SkeletonAnimation> skeleton;
    Ref<Text> nameLabel;

    void Update() override;

private:
    std::string shown_;
};

}  // namespace zt
