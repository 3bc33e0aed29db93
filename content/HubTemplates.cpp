#include "content/HubTemplates.hpp"

#include "content/AutoRemove.hpp"
#include "content/BurstIconView.hpp"
#include "content/PopLabel.hpp"
#include "content/SparkleView.hpp"
#include "content/UiBuild.hpp"
#include "core/AudioControl.hpp"
#include "core/DiamondFlying.hpp"
#include "core/DiamondReceive.hpp"
#include "retention/RateUsControl.hpp"
#include "core/SettingControl.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Engine.hpp"

namespace zt {
namespace {
constexpr Color kPanel{255, 248, 235};
constexpr Color kDim{20, 10, 30, 150};
constexpr Color kYellow{255, 200, 60};

// A full-screen shade that takes the presses meant for what is behind the window.
void AddBackdrop(SceneObject& root) {
    root.rect = {0, 0, 720, 1280};
    root.AddComponent<Image>()->color = kDim;
    root.AddComponent<Button>();
}

// Every window button clicks.
void Click(Button* b) {
    if (AudioControl* audio = AudioControl::myInstance(b->engine())) b->Bind(audio, "PlayButtonSFX");
}

Button* AddTermButton(SceneObject* parent, const std::string& name, RectF r, Color c, const std::string& term) {
    Image* img = AddImage(parent, name, r, c, r.h / 2);
    Button* b = img->gameObject().AddComponent<Button>();
    AddTermLabel(&img->gameObject(), "Label", {0, 0, r.w, r.h}, term, 34, kInk, TextAlign::Center, true);
    return b;
}

void BuildSettings(SceneObject& root) {
    AddBackdrop(root);
    auto* setting = root.AddComponent<SettingControl>();
    SceneObject* panel = &AddImage(&root, "Panel", {100, 300, 520, 680}, kPanel, 32)->gameObject();
    AddTermLabel(panel, "Title", {0, 24, 520, 64}, "Settings", 48, kInk, TextAlign::Center, true);

    auto toggleRow = [&](const std::string& name, float y, const std::string& term, const char* op) {
        AddTermLabel(panel, name + "Label", {50, y, 260, 70}, term, 38, kInk, TextAlign::Left);
        Image* toggle = AddImage(panel, name + "Toggle", {330, y + 5, 140, 60}, Color(110, 200, 90), 30);
        AddImage(&toggle->gameObject(), "Knob", {86, 6, 48, 48}, Color(255, 255, 255), 24)->shape = Image::Shape::Ellipse;
        Button* b = toggle->gameObject().AddComponent<Button>();
        b->Bind(setting, op);
        Click(b);
        return toggle;
    };
    setting->soundToggle = toggleRow("Sound", 120, "Sound", "SoundChange");
    setting->musicToggle = toggleRow("Music", 210, "Music", "MusicChange");

    AddTermLabel(panel, "LanguageLabel", {0, 300, 520, 56}, "Language", 36, kInk, TextAlign::Center);
    auto languageButton = [&](const std::string& name, float x, const std::string& term, int index) {
        Image* img = AddImage(panel, name, {x, 370, 210, 80}, Color(0, 0, 0, 0), 20);
        AddTermLabel(&img->gameObject(), "Label", {6, 0, 160, 80}, term, 28, kInk, TextAlign::Center, true);
        Image* check = AddImage(&img->gameObject(), "Check", {170, 26, 28, 28}, Color(110, 200, 90), 16);
        check->shape = Image::Shape::Ellipse;
        Button* b = img->gameObject().AddComponent<Button>();
        b->Bind(setting, "ChangeLanguage", index);
        Click(b);
        return img;
    };
    AddImage(panel, "LanguageFrame", {40, 360, 440, 100}, Color(235, 225, 210), 24);
    setting->language = {languageButton("English", 45, "English", 0), languageButton("Vietnamese", 265, "Vietnamese", 1)};

    setting->verText = AddTermLabel(panel, "Version", {0, 490, 520, 44}, "Version", 28, Color(120, 110, 120));

    Button* close = AddTermButton(panel, "Close", {160, 570, 200, 76}, kYellow, "Close");
    close->Bind(setting, "CloseSetting");
    Click(close);
}

void BuildRateUs(SceneObject& root) {
    AddBackdrop(root);
    SceneObject* panel = &AddImage(&root, "Panel", {90, 380, 540, 500}, kPanel, 32)->gameObject();
    auto* rate = panel->AddComponent<RateUsControl>();
    AddTermLabel(panel, "Title", {0, 30, 540, 60}, "RateUsTitle", 40, kInk, TextAlign::Center, true);
    AddTermLabel(panel, "Body", {0, 100, 540, 50}, "RateUsBody", 30, kInk);
    for (int i = 0; i < 5; ++i) {
        const float x = 45 + static_cast<float>(i) * 92;
        Image* slot = AddImage(panel, "Star" + std::to_string(i), {x, 190, 84, 84}, Color(220, 210, 200), 42);
        slot->shape = Image::Shape::Ellipse;
        Button* b = slot->gameObject().AddComponent<Button>();
        b->Bind(rate, "ChooseStar", i);
        Click(b);
        SceneObject* fill = slot->gameObject().AddChild("Fill", {2, 2, 80, 80});
        fill->AddComponent<BurstIconView>()->kind = "exp";
        rate->star.push_back(fill);
    }
    Button* submit = AddTermButton(panel, "Rate", {170, 330, 200, 80}, kYellow, "Rate");
    submit->Bind(rate, "Rate");
    Click(submit);
}

void BuildLevelUpPopUp(SceneObject& root) {
    root.rect = {160, 380, 400, 110};
    root.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    AddImage(&root, "Back", {0, 0, 400, 110}, Color(255, 190, 60, 230), 40);
    AddTermLabel(&root, "Label", {0, 0, 400, 110}, "LevelUp", 56, Color(255, 255, 255), TextAlign::Center, true);
    auto* pop = root.AddComponent<PopLabel>();
    pop->duration = 1.6f;
    pop->rise = 90;
    root.AddComponent<AutoRemove>()->seconds = 1.6f;
}

Template Burst(const std::string& name, const std::string& kind, bool isDiamond, bool isExp, bool isBackward,
               int number) {
    Template icon{name + "Icon", [kind](SceneObject& o) {
                      o.rect = {0, 0, 44, 44};
                      o.AddComponent<BurstIconView>()->kind = kind;
                      o.AddComponent<DiamondFlying>();
                  }};
    return Template{name, [=](SceneObject& o) {
                        o.rect = {0, 0, 0, 0};
                        o.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                        auto* burst = o.AddComponent<DiamondReceive>();
                        burst->coinObject = icon;
                        burst->isDiamond = isDiamond;
                        burst->isExp = isExp;
                        burst->isBackward = isBackward;
                        burst->number = number;
                    }};
}

Template Warning(const std::string& name, const std::string& term) {
    return Template{name, [term](SceneObject& o) {
                        o.rect = {110, 560, 500, 90};
                        o.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                        AddImage(&o, "Back", {0, 0, 500, 90}, Color(60, 40, 60, 220), 30);
                        AddTermLabel(&o, "Label", {0, 0, 500, 90}, term, 38, Color(255, 255, 255), TextAlign::Center, true);
                        auto* pop = o.AddComponent<PopLabel>();
                        pop->duration = 1.5f;
                        pop->rise = 50;
                        o.AddComponent<AutoRemove>()->seconds = 1.5f;
                    }};
}
}  // namespace

HubTemplates MakeHubTemplates() {
    HubTemplates h;
    h.settingUI = {"SettingWindow", BuildSettings};
    h.rateUsUI = {"RateUsWindow", BuildRateUs};
    h.levelUpPopUp = {"LevelUpPopUp", BuildLevelUpPopUp};
    h.diamondReceiveFX = Burst("DiamondReceiveFX", "diamond", true, false, false, 8);
    h.goldReceiveFX = Burst("GoldReceiveFX", "gold", false, false, false, 8);
    h.goldReceiveFXback = Burst("GoldReceiveFXBack", "gold", false, false, true, 5);
    h.expReceiveFX = Burst("ExpReceiveFX", "exp", false, true, false, 5);
    h.twinkleFX = {"TwinkleFX", [](SceneObject& o) {
                       o.rect = {0, 0, 0, 0};
                       o.AddComponent<CanvasGroup>()->blocksRaycasts = false;
                       o.AddChild("Sparkle", {-60, -60, 120, 120})->AddComponent<SparkleView>()->duration = 0.8f;
                   }};
    h.notEnoughWarningDiamond = Warning("NotEnoughDiamond", "NotEnoughDiamond");
    h.notEnoughWarningGoldCoin = Warning("NotEnoughGold", "NotEnoughGold");
    return h;
}

}  // namespace zt
