#pragma once
// A cat's look: its name, the skeleton skin names of every catalogue item by slot, and the
// rebuild of the skeleton's skin from the worn positions saved for this cat.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

class ChangeSkin : public Component {
    ZT_COMPONENT(ChangeSkin)
public:
    Ref<SkeletonAnimation> skeletonGraphic;
    std::string CharName;
    std::string nameSkin;
    // Entry i names the skeleton skin of item i of the slot's catalogue list.
    std::vector<std::string> skinSet;
    std::vector<std::string> hoodSet;
    std::vector<std::string> shirtSet;
    std::vector<std::string> maskSet;
    SkeletonSkin characterSkin{"character-base", {}};

    void Start() override { UpdateCharacterSkin(); }

    void UpdateCharacterSkin();
    void FindSkin(const std::string& pref, const std::vector<std::string>& set, int defaultValue);
    void UpdateCombinedSkin();
    void ChangeSkinPref(const std::string& pref, int value);
    void CheckSkinCurrent() { UpdateCharacterSkin(); }
    // The renderer draws every attachment from its own cached picture and has no atlases to
    // repack into, so there is nothing to do; kept so a scene may bind it.
    void OptimizeSkin() {}

    // The position actually worn for a saved one: negative is none; a position past the end
    // of the list (a stale or damaged save) is the slot's default, item 0 for the skin
    // (`defaultValue` 0) and none otherwise. The save itself is left as it is.
    static int WornIndex(int saved, size_t count, int defaultValue);

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, skeletonGraphic);
        ZT_FIELD(b, CharName);
        ZT_OP(b, CheckSkinCurrent);
        ZT_OP(b, OptimizeSkin);
    }
};

// Puts `pieces` together (later pieces win per slot) as the combined skin on `skeleton`
// and shows it at once; shared by the cat and the fixed outfits.
void ApplyCombinedSkin(Skeleton& skeleton, const SkeletonSkin& characterSkin);

// A fixed outfit: the four named skins in order (skin, hood, shirt, mask) made into
// `characterSkin` and shown on `skeleton`. Returns the names the skeleton has no skin for.
std::vector<std::string> DressFixedOutfit(Skeleton& skeleton, SkeletonSkin& characterSkin,
                                          const std::vector<const std::string*>& names);

}  // namespace zt
