#pragma once
// Gold and experience multipliers of the running boosts, each 1..100, and one badge per
// active boost. Boosts add up; whoever starts, ends or grants one calls UpdateBuff.
#include "core/RewardedAds.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"

namespace zt {

class BuffControl : public Component {
    ZT_COMPONENT(BuffControl)
public:
    Ref<Image> expBuffFill;   // parent: the ad double-experience badge
    Ref<Image> goldBuffFill;  // parent: the ad double-gold badge
    Ref<Image> x4All;         // parent: the timed x4 badge
    Ref<Image> x3All;         // parent: the timed x3 badge
    Ref<Text> expBuff_Text, goldBuff_Text;
    int expMulti = 1;
    int goldMulti = 1;
    Ref<SceneObject> x2Buff, x3Buff, x4Buff;
    Ref<RewardedAds> adsControl;  // holder of the timed boosts; unset in scenes without ads

    // Timed ad boosts as the ads control reports them: 0 while not running.
    struct AdBoosts {
        int buffExpAds = 0;
        int buffGoldAds = 0;
        int buffAll = 0;
        int buffAllAlter = 0;
    };
    // Written by the ads control before it calls UpdateBuff: core cannot see that module.
    AdBoosts adBoosts;

    void Start() override;
    void UpdateBuff();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, expMulti);
        ZT_FIELD(b, goldMulti);
        ZT_FIELD(b, expBuffFill);
        ZT_FIELD(b, goldBuffFill);
        ZT_FIELD(b, x4All);
        ZT_FIELD(b, x3All);
        ZT_FIELD(b, x2Buff);
        ZT_FIELD(b, x3Buff);
        ZT_FIELD(b, x4Buff);
        ZT_FIELD_OPTIONAL(b, adsControl);
        ZT_OP(b, UpdateBuff);
    }

private:
    AdBoosts CurrentAdBoosts() const;
};

}  // namespace zt
