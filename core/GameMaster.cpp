/*
 * Turns the runner's speed into laps, laps into pay, and pay into levels and the top bar. Each
 * frame RunningCount publishes the meters and, in room mode, adds them to the lap in progress; a
 * finished lap starts a routine that pays one second later. Payments end in PayReward, which saves
 * first, then publishes, then levels up and refreshes the bar. The store holds the lasting values
 * and the public fields are copies of them, so a change has to be saved before UpdateDataUI runs
 * or it is overwritten.
 */
#include "core/GameMaster.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/AudioControl.hpp"
#include "core/BuffControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/DevelopmentMode.hpp"
#include "core/DisplayFormat.hpp"
#include "core/GameEvents.hpp"
#include "core/PlayerController.hpp"
#include "core/QualityControl.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

GameMaster* GameMaster::myInstance(Engine& engine) { return engine.Find<GameMaster>(); }

PrefStore& GameMaster::Prefs() const {
    // Resolved once: the host provides the store before the scene and keeps it to the end.
    if (!prefs_) prefs_ = &engine().Require<PrefStore>();
    return *prefs_;
}

GameEvents& GameMaster::Events() {
    // Cached: the meters are published every frame, and the engine outlives its components.
    if (!events_) events_ = &GameEvents::Of(engine());
    return *events_;
}

// Looked up on every call, so a changed stage counts from the next frame on. PayLap asks again at
// payout: a lap still waiting is paid by the row that is current then, not by the one it was run
// on.
const RunningMachineStat* GameMaster::CurrentLapRow() const {
    if (!currentRunnningMachine) return nullptr;
    return currentRunnningMachine->Row(Prefs().Get(keys::PveRivalStage));
}

void GameMaster::Start() {
    GetLastBackground();
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayRoomBGM();
    engine().display().targetFrameRate = QualityControl::kFrameRate;
    ResolutionSetting(kResolutionWidth);
    // Publishes nothing when the mode is already the room's, which is the field's initial value.
    SetModeGame(ModeGame::RunningMachine);
    PrefStore& p = Prefs();
    meterRunCurrent = p.Get(keys::MeterRunCurrent);
    goldCoin = p.Get(keys::GoldCoin);
    exp = p.Get(keys::Experience);
    level = p.Get(keys::Level);
    // The read-out is for developers: shown only in a development start.
    if (Text* label = fps.Get()) {
        const DevelopmentMode* dev = engine().Find<DevelopmentMode>();
        label->gameObject().SetActive(dev && dev->on);
    }
    Repeat(0, kFpsEvery, [this] { CheckFps(); });
    // Also loads the diamonds, which the lines above leave out, so it has to come before
    // sceneStarted tells subscribers that the currencies are ready.
    UpdateDataUI();
    Events().sceneStarted.Publish();
    // A race won just before the game closed still owes its first-clear gift.
    if (ChallengeRace* race = timerRunSceneControl.Get()) race->PayUnpaidFirstGift();
}

// The height follows from the screen's aspect: 720 wide on a 1080 x 2400 screen gives 720 * 2400 /
// 1080 = 1600. The product is taken in 64 bits so that it cannot overflow before the division.
void GameMaster::ResolutionSetting(int a) {
    Prefs().Set(keys::LastResolution, a);
    DisplaySettings& d = engine().display();
    // No screen (headless, minimised) has no aspect to keep.
    if (d.screenWidth <= 0 || d.screenHeight <= 0) return;
    d.renderWidth = a;
    const int64_t h = int64_t{a} * d.screenHeight / d.screenWidth;
    d.renderHeight = TruncToInt(static_cast<double>(h));
    d.fullScreen = true;
}

void GameMaster::CheckFps() {
    const float dt = engine().time().unscaledDeltaTime;
    Text* label = fps.Get();
    // A frame time of 0 has no rate, so the label keeps its last number. Otherwise 0.016 s gives
    // 62.5, shown as 62.
    if (!label || dt <= 0) return;
    label->text = std::to_string(TruncToInt(1.0 / static_cast<double>(dt)));
}

void GameMaster::SetModeGame(ModeGame mode) {
    if (mode == modeGame) return;
    // Assigned before publishing, so a subscriber that reads the field sees the same mode as the
    // one it is handed.
    modeGame = mode;
    Events().runModeChanged.Publish(mode);
}

void GameMaster::RunningCount(float value) {
    // The lifetime distance and the race take the meters through their subscriptions.
    Events().metersRun.Publish(MetersRun{value, modeGame});
    // Reads the field again after the publish: if a subscriber switched the mode, this frame's
    // meters already go by the new one.
    if (modeGame == ModeGame::RunningMachine)
        RuningCountOfMachineRunMode(value);
    else if (ChallengeRace* race = timerRunSceneControl.Get())
        race->CountStepRun(value);
}

// The meters past the end of a lap are carried into the next: at 99.9 of 100 m, a frame of 0.05 s
// at 6 m/s gives 100.2, so one lap is rewarded and 0.2 m stays. One call ends at most one lap; a
// larger rest is taken off in later frames.
void GameMaster::RuningCountOfMachineRunMode(float value) {
    if (value > 0) meterRunCurrent += engine().time().deltaTime * value;
    const RunningMachineStat* row = CurrentLapRow();
    if (!row) return;
    const float meterMax = row->meterMax;
    if (meterRunCurrent >= meterMax) {
        meterRunCurrent -= meterMax;
        RewardAfterRun();
    }
    if (Text* t = meterText.Get()) ShowLap(*t, meterMax);
    // Saved after the lap was taken off, so a restart does not finish the same lap twice.
    Prefs().Set(keys::MeterRunCurrent, meterRunCurrent);
}

void GameMaster::ShowLap(Text& label, float meterMax) {
    // Formatted only when the shown tenths or the lap's length moved. The text then differs
    // from the one written last, so it is written without comparing; only this writes the label.
    const int max = TruncToInt(meterMax);
    const std::optional<long long> tenths = OneDecimalTenths(meterRunCurrent);
    // The raw meters are compared only when there are no tenths. Not-a-number never equals itself,
    // so in that case the label is written on each call.
    if (&label == shownOn_ && max == shownMax_ &&
        (tenths ? tenths == shownTenths_ : !shownTenths_ && meterRunCurrent == shownMeter_))
        return;
    shownMeter_ = meterRunCurrent;
    shownTenths_ = tenths;
    shownOn_ = &label;
    // The suffix changes only with the lap's length, so it is kept between frames. The empty test
    // covers a first length that happens to equal the initial -1.
    if (max != shownMax_ || lapSuffix_.empty()) {
        shownMax_ = max;
        lapSuffix_ = " m / " + std::to_string(max) + " m";
    }
    if (!tenths) {  // not a number, or too far for tenths
        label.text = OneDecimal(meterRunCurrent) + lapSuffix_;
        return;
    }
    // Built on the stack: tenths take at most 24 chars, the suffix at most 18.
    char line[64];
    // The limit of 24 for the number leaves 40 of the 64 chars for the suffix, so the copy below
    // stays inside the buffer.
    char* p = TenthsTo(line, line + 24, *tenths);
    std::memcpy(p, lapSuffix_.data(), lapSuffix_.size());
    p += lapSuffix_.size();
    const size_t size = static_cast<size_t>(p - line);
    // Same length as before (most frames): overwritten in place.
    if (label.text.size() == size) std::memcpy(label.text.data(), line, size);
    else label.text.assign(line, size);
}

void GameMaster::RewardAfterRun() { StartRoutine(RewardAfterRunCorountine()); }

Routine GameMaster::RewardAfterRunCorountine() {
    // Counted before the wait, so a quit during that second finds the lap through PayPendingLaps.
    ++pendingLapPayments_;
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) hub->CallReceiveAfterRunFX();
    co_await WaitSeconds(1.0f);
    // The counter does not say which lap it stands for. With two laps waiting, a quit pays both
    // and leaves 0, and both routines then end here without paying again.
    if (pendingLapPayments_ <= 0) co_return;  // already paid by a quit
    --pendingLapPayments_;
    PayLap();
}

void GameMaster::PayPendingLaps() {
    while (pendingLapPayments_ > 0) {
        // Taken off before paying, so code reached from PayLap that asks for the pending laps does
        // not find this one again.
        --pendingLapPayments_;
        PayLap();
    }
}

void GameMaster::PayLap() {
    const RunningMachineStat* row = CurrentLapRow();
    if (!row) return;
    const LapPaid paid = RewardWithMultipliers(row->goldReward, row->expReward);
    // Published last, when PayReward has already saved the sums and finished the level-ups.
    Events().lapPaid.Publish(paid);
}

void GameMaster::Reward(int _rewardGold, int _rewardExp) { RewardWithMultipliers(_rewardGold, _rewardExp); }

// The event multiplier is applied in whole numbers first, then the runner's bonus, and the
// fraction is dropped last: 30 exp with multiplier 2 and bonus 1.5 pays 90. A missing player or
// buff control counts as 1. Returns the amounts paid, for lapPaid to report.
LapPaid GameMaster::RewardWithMultipliers(int _rewardGold, int _rewardExp) {
    const float buffExp = player ? player->buffExp : 1.0f;
    const int expMulti = buffControl ? buffControl->expMulti : 1;
    const float expGain = buffExp * static_cast<float>(SatMul(_rewardExp, expMulti));
    const LapPaid paid{MultipliedGold(_rewardGold), TruncToInt(expGain)};
    PayReward(paid.gold, paid.exp);
    return paid;
}

// Kept apart from paying so that a caller can show the sum beforehand: 100 gold with multiplier 2
// and bonus 1.25 gives 250.
int GameMaster::MultipliedGold(int _rewardGold) const {
    const float buffGold = player ? player->buffGold : 1.0f;
    const int goldMulti = buffControl ? buffControl->goldMulti : 1;
    return TruncToInt(buffGold * static_cast<float>(SatMul(_rewardGold, goldMulti)));
}

// Pays the amounts as given, with neither the multiplier nor the runner's bonus.
void GameMaster::RewardFixed(int _rewardGold, int _rewardExp) { PayReward(_rewardGold, _rewardExp); }

// The common end of the gold and experience rewards. It adds to the stored amounts, not to the
// cached fields, so a change saved elsewhere in the meantime is not lost, and it saves both sums
// before subscribers run.
void GameMaster::PayReward(int gold, int expGain) {
    PrefStore& p = Prefs();
    goldCoin = SatAdd(p.Get(keys::GoldCoin), gold);
    exp = SatAdd(p.Get(keys::Experience), expGain);
    p.Set(keys::GoldCoin, goldCoin);
    p.Set(keys::Experience, exp);
    Events().currencyChanged.Publish(CurrencyChanged{Currency::Gold, goldCoin});
    auto pop = [](Ref<Text>& label, int amount) {
        if (Text* t = label.Get()) {
            t->text = "+" + std::to_string(amount);
            t->gameObject().SetActive(false);  // restarts its appear animation
            t->gameObject().SetActive(true);
        }
    };
    pop(addGoldText, gold);
    pop(addExpText, expGain);
    // One call is enough for a reward worth several levels, since LevelUpStep calls LevelUp again
    // while the bar is still full.
    if (exp >= ExpNeedToLevelUp(level)) LevelUp();
    UpdateDataUI();
}

// The overload with one argument pays diamonds; the one with two pays gold and experience.
void GameMaster::Reward(int _rewardDiamond) {
    PrefStore& p = Prefs();
    diamond = SatAdd(p.Get(keys::Diamond), _rewardDiamond);
    p.Set(keys::Diamond, diamond);
    Events().currencyChanged.Publish(CurrencyChanged{Currency::Diamond, diamond});
    UpdateDataUI();
}

// A key not yet stored counts as 0. Nothing is published and the top bar is not refreshed.
void GameMaster::AddPrefAValue(const std::string& pref, int value) {
    PrefStore& p = Prefs();
    p.SetInt(pref, SatAdd(p.GetInt(pref, 0), value));
}

// Each level needs 1.15 times the one before, counted from 250 and cut to a whole number: level 0
// needs 250, level 1 needs 287, level 2 needs 330.
int GameMaster::ExpNeedToLevelUp(int level) {
    // Levels count from 0; a negative one (a damaged or hand-edited save) needs what level 0
    // needs, so the requirement never reaches 0 and a reward cannot climb without end.
    if (level < 0) level = 0;
    // Single precision on purpose: the requirements players see depend on it.
    const float growth = static_cast<float>(std::pow(static_cast<double>(1.15f), static_cast<double>(level)));
    const float need = 250.0f * growth;
    return TruncToInt(need);
}

// Recursive through LevelUpStep. With 600 exp at level 0, the first step leaves 350 at level 1,
// which covers 287, so a nested call leaves 63 at level 2. That call publishes reached 2 first,
// then this one publishes reached 1, both with level 2.
void GameMaster::LevelUp() {
    // Worked out before the step, because nested level-ups move the field further.
    const int32_t reached = SatAdd(level, 1);
    LevelUpStep();
    // Once per level gained, after the nested level-ups: the second cat, then the window bar.
    Events().levelReached.Publish(LevelReached{reached, level});
}

void GameMaster::AutorunClick() {
    if (AutorunControl* a = autorun.Get()) a->AutorunClick();
}

void GameMaster::AutoRunTurnOn(bool isTurnOn) {
    if (AutorunControl* a = autorun.Get()) a->AutoRunTurnOn(isTurnOn);
}

void GameMaster::LevelUpStep() {
    PrefStore& p = Prefs();
    // Stored levels are one below the shown ones: leaving 3 enters stored level 4, shown as 5, and
    // 3 % 5 is 3.
    const int leaving = level;
    // Saturating: LevelUp is public and may be asked for with a bar that is not full.
    exp = SatAdd(exp, -ExpNeedToLevelUp(level));
    p.Set(keys::Experience, exp);
    level = SatAdd(level, 1);
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    // Shown levels 5, 10, 15... offer the rate-us window until the player gave five stars.
    if (leaving % 5 == 3 && p.Get(keys::VoteRateUsDone) <= 0 && hub) hub->ShowRateUs();
    p.Set(keys::Level, level);
    // Both base values must be in the store before UpdatePlayerInfor below, which reads them from
    // there.
    p.Set(keys::Acceleration, p.Get(keys::Acceleration) + 0.1f);
    p.Set(keys::MaxSpeed, p.Get(keys::MaxSpeed) + 0.2f);
    if (player) player->UpdatePlayerInfor();
    if (hub) hub->ShowLevelUp();
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayLevelUpSFX();
    if (AnalysticsControl* a = analystics.Get()) a->FireEvent("Level_Up_" + ZeroPad3(level));
    // Comes last, so this level is saved and announced before the next one starts.
    if (exp >= ExpNeedToLevelUp(level)) LevelUp();
}

void GameMaster::UpdateDataUI() {
    PrefStore& p = Prefs();
    goldCoin = p.Get(keys::GoldCoin);
    diamond = p.Get(keys::Diamond);
    exp = p.Get(keys::Experience);
    level = p.Get(keys::Level);
    if (Text* t = goldText.Get()) t->text = FromNumberToMore(goldCoin);
    if (Text* t = diamondText.Get()) t->text = std::to_string(diamond);
    // Widened before adding 1, so the highest int level does not overflow.
    if (Text* t = levelText.Get()) t->text = std::to_string(static_cast<long long>(level) + 1);
    // The requirement is never below 250, so the division is sound; 125 exp at level 0 fills half
    // the bar.
    if (Image* fill = expFill.Get())
        fill->fillAmount = static_cast<float>(exp) / static_cast<float>(ExpNeedToLevelUp(level));
}

void GameMaster::UpdateEverything() {
    UpdateDataUI();
    if (player) player->UpdatePlayerInfor();
}

void GameMaster::GetLastBackground() { ChangeBackground(Prefs().Get(keys::LastBackground)); }

void GameMaster::ChangeBackground(int index) {
    // The index is kept as given; only the picture shown falls back to 0.
    Prefs().Set(keys::LastBackground, index);
    if (backgroundSet.empty()) return;
    size_t shown = static_cast<size_t>(index);
    if (index < 0 || shown >= backgroundSet.size()) {
        LogError("background " + std::to_string(index) + " does not exist; showing background 0");
        shown = 0;
    }
    if (Image* bg = backgroundRoom.Get()) bg->sprite = backgroundSet[shown];
}

// Value plus a fixed bonus per upgrade: 10 with a bonus of 2 and three upgrades gives 16.
// GetEquipmentDescript shows it as a percentage.
float GameMaster::ReturnEquipmentValueStatus(const EquipmentInformation& myEquipment) {
    const int upgrades = Prefs().Get(keys::ItemUpgradeLevel(myEquipment.nameId));
    return myEquipment.value + myEquipment.upgradeBonusValue * static_cast<float>(upgrades);
}

std::string GameMaster::GetEquipmentDescript(const EquipmentInformation& equip) {
    if (equip.buff == BuffType::None) return "";
    return GetTerm(std::string("Equip_") + BuffTypeName(equip.buff)) + "\n +" +
           GeneralNumber(ReturnEquipmentValueStatus(equip)) + "%";
}

// Knows a single condition text; any other stays locked. The distance is stored as text, of which
// the leading whole number counts, so "1234.5" gives 1234. Text that does not start with a number
// keeps the item locked.
bool GameMaster::CheckSpecialUnlockEquipment(const std::string& des) {
    if (des != "Run 1000m") return false;
    const std::string text = Prefs().Get(keys::DistanceRun);
    long long meters = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), meters);
    if (r.ec != std::errc{}) return false;
    return meters >= 1000;
}

void GameMaster::StopPlayerRunning() {
    if (!player) return;
    player->currentSpeed = 0;
    // The tap charge has to go too, or the runner would speed up again on its next frame.
    player->countSet = 0;
}

// The zt:: is needed here and in the two below: without it the name finds the member itself, which
// would call itself without end.
std::string GameMaster::FromNumberToMore(long long number) const { return zt::FromNumberToMore(number); }
std::string GameMaster::FromMeterToMore(long long meter) const { return zt::FromMeterToMore(meter); }
std::string GameMaster::SecondToTime(int seconds) const { return zt::SecondToTime(seconds); }

std::string GameMaster::GetTerm(const std::string& termName) const {
    Localization* loc = engine().Find<Localization>();
    return loc ? loc->GetTerm(termName) : std::string();
}

}  // namespace zt
