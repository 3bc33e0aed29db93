/*
 * Looks up achievement rows by goal position and shows or hides their window. Opening evaluates
 * the goals before the window is activated, so it never appears with old values. Audio, checker
 * and window are each optional, and a missing one skips only its own step.
 */
#include "retention/AchievementControl.hpp"

#include "core/AudioControl.hpp"
#include "platform/engine/Engine.hpp"
#include "retention/AchivementChecker.hpp"

namespace zt {

// Null also when the position exists but its reference is unset, so callers must test the result.
Achive* AchievementControl::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(achives.size())) return nullptr;
    return achives[static_cast<size_t>(index)].Get();
}

void AchievementControl::Open() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    // Current before it shows, and opening is not play time.
    if (AchivementChecker* checker = AchivementChecker::myInstance(engine())) checker->Evaluate();
    if (SceneObject* w = window.Get()) {
        w->SetActive(true);
        w->SetAsLastSibling();
    }
}

void AchievementControl::Close() {
    if (AudioControl* audio = AudioControl::myInstance(engine())) audio->PlayButtonSFX();
    if (SceneObject* w = window.Get()) w->SetActive(false);
}

bool AchievementControl::IsOpen() const {
    const SceneObject* w = window.Get();
    return w && w->ActiveInHierarchy();
}

}  // namespace zt
