/*
 * Builds a cat's look from skins already in its skeleton and shows the result. UpdateCharacterSkin
 * starts from an empty skin, lets FindSkin add the piece for each slot's saved position, then
 * passes the sum to ApplyCombinedSkin. DressFixedOutfit ends in the same call but takes its pieces
 * by name, without reading any save.
 */
#include "collection/ChangeSkin.hpp"

#include "collection/CollectionKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

int ChangeSkin::WornIndex(int saved, size_t count, int defaultValue) {
    if (saved < 0) return -1;
    if (static_cast<size_t>(saved) < count) return saved;
    // With 5 items, a saved 7 becomes 0 when the default is 0, and -1 when it is -1. An empty list
    // gives -1 even for the skin slot, so a result of 0 or more can index the list.
    return defaultValue >= 0 && count > 0 ? 0 : -1;
}

void ApplyCombinedSkin(Skeleton& skeleton, const SkeletonSkin& characterSkin) {
    SkeletonSkin combined{"character-combined", {}};
    combined.AddSkin(characterSkin);
    skeleton.SetActiveSkin(combined);
    skeleton.SetSlotsToSetupPose();
}

std::vector<std::string> DressFixedOutfit(Skeleton& skeleton, SkeletonSkin& characterSkin,
                                          const std::vector<const std::string*>& names) {
    std::vector<std::string> missing;
    characterSkin = SkeletonSkin{"character-base", {}};
    for (const std::string* name : names) {
        if (const SkeletonSkin* skin = skeleton.FindSkin(*name)) {
            characterSkin.AddSkin(*skin);
        } else {
            // A missing name doesn't stop the outfit; the pieces that were found are still shown.
            missing.push_back(*name);
        }
    }
    ApplyCombinedSkin(skeleton, characterSkin);
    return missing;
}

void ChangeSkin::UpdateCharacterSkin() {
    // A cat given no skin names keeps the look it was built with.
    if (skinSet.empty()) return;
    characterSkin = SkeletonSkin{"character-base", {}};
    // The body skin goes in first, so that a hood, shirt or mask wins wherever they fill the same
    // slot.
    FindSkin("Skin-SetCurrent", skinSet, 0);
    FindSkin("Hood-SetCurrent", hoodSet, -1);
    FindSkin("Shirt-SetCurrent", shirtSet, -1);
    FindSkin("Mask-SetCurrent", maskSet, -1);
    UpdateCombinedSkin();
}

void ChangeSkin::FindSkin(const std::string& pref, const std::vector<std::string>& set, int defaultValue) {
    const int saved = engine().Require<PrefStore>().Get(keys::WornSlot(pref, CharName, defaultValue));
    const int index = WornIndex(saved, set.size(), defaultValue);
    // A negative save means nothing is worn and is not logged.
    if (index != saved && saved >= 0)
        LogError(pref + CharName + " holds " + std::to_string(saved) + ", past the " + std::to_string(set.size()) +
                 " skins of the slot; showing the default");
    if (index < 0) return;
    SkeletonAnimation* anim = skeletonGraphic.Get();
    if (!anim) return;
    const std::string& name = set[static_cast<size_t>(index)];
    if (const SkeletonSkin* skin = anim->skeleton.FindSkin(name)) {
        characterSkin.AddSkin(*skin);
    } else {
        LogError(CharName + ": the skeleton has no skin \"" + name + "\"");
    }
}

void ChangeSkin::UpdateCombinedSkin() {
    if (SkeletonAnimation* anim = skeletonGraphic.Get()) ApplyCombinedSkin(anim->skeleton, characterSkin);
}

void ChangeSkin::ChangeSkinPref(const std::string& pref, int value) {
    // Stored before the rebuild, which reads all four positions back from the store.
    engine().Require<PrefStore>().Set(keys::WornSlot(pref, CharName, -1), value);
    UpdateCharacterSkin();
}

}  // namespace zt
