#pragma once
// The tutorial as the run loop and the races see it; it lives in a module above them and
// removes its own object when it ends, so a reference to it comes back unset afterwards.
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

class TutorialGuide : public Component {
public:
    Ref<SceneObject> panelTuto;  // the dimming and instruction panel, hidden when a race starts

    // The first-clear gift of the first rival stage ends the tutorial.
    virtual void FinishTutorial() = 0;
};

}  // namespace zt
