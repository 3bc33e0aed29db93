#pragma once
// One item card of the collection window: the item's picture, tier badge, name and bonus,
// whether it is owned, and its three actions: unlock (gold, diamonds, rewarded ads or a met
// condition), upgrade with diamonds, and wear. Every action saves at once and redraws.
#include <cstdint>
#include <string>

#include "collection/EquipmentInformation.hpp"
#include "core/RewardedAds.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class GameMaster;
class PrefStore;

class ItemCollectionUI : public RewardedAdReceiver {
    ZT_COMPONENT(ItemCollectionUI)
public:
    // Children of the unlock control, by position.
    static constexpr int kAmountChild = 0, kGoldChild = 1, kDiamondChild = 2, kAdChild = 3, kConditionChild = 4;

    Ref<Image> icon;
    Ref<Image> tier;
    Ref<SceneObject> lockIcon;
    Ref<Text> nameItem;
    Ref<Text> descript;
    Ref<Text> upgradeCost;
    Ref<Text> upgradeValue;
    Ref<Button> equipButton;
    Ref<Button> unlockButton;
    Ref<Button> upgradeButton;
    // Set by the collection window when it spawns the card.
    EquipmentInformation myEquipment;
    int32_t index = 0;
    Ref<SceneObject> ownSet;
    Ref<SceneObject> lockSet;

    void UpdateData();
    void CheckUnlock();
    void ClickUnlock();
    void UnlockEquipment();
    void ClickUpgrade();
    void UpgradeEquipment();
    void Equip();
    void AddWatchsAdsValue() override;
    std::string AdsUnlockKey() const override;
    void WarningNotEnoughGoldCoin();
    void WarningNotEnoughMoney();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, icon);
        ZT_FIELD(b, tier);
        ZT_FIELD(b, lockIcon);
        ZT_FIELD(b, nameItem);
        ZT_FIELD(b, descript);
        ZT_FIELD(b, upgradeCost);
        ZT_FIELD(b, upgradeValue);
        ZT_FIELD(b, equipButton);
        ZT_FIELD(b, unlockButton);
        ZT_FIELD(b, upgradeButton);
        ZT_FIELD(b, ownSet);
        ZT_FIELD(b, lockSet);
        ZT_FIELD(b, index);
        ZT_OP(b, UpdateData);
        ZT_OP(b, ClickUnlock);
        ZT_OP(b, ClickUpgrade);
        ZT_OP(b, Equip);
    }

private:
    PrefStore& Prefs() const;
    GameMaster* Master() const;
    SceneObject* UnlockChild(int position) const;
    void ShowUnlockChild(int position, bool shown) const;
    void SetUnlockText(int position, const std::string& text) const;
    void Warn(bool gold);
};

}  // namespace zt
