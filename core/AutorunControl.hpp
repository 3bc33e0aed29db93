#pragma once
// Autorun: while on, the runner gets one tap every 0.4 s of game time, the first at once.
// The game master forwards AutorunClick / AutoRunTurnOn here.
#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class AutorunControl : public Component {
    ZT_COMPONENT(AutorunControl)
public:
    bool autorunToggle = false;  // not saved: every scene starts with autorun off
    RoutineHandle autorunCor;
    Ref<Button> autoRunButton;   // its image shows the state
    Color autorunColorOn{120, 220, 120};
    Color autorunColorOff{255, 255, 255};

    // Hiding the button ends its routines; shown again while on, the tapping resumes.
    void OnEnable() override;
    void AutorunClick();
    void AutoRunTurnOn(bool isTurnOn);
    Routine AutoRun();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, autoRunButton);
        ZT_FIELD(b, autorunToggle);
        ZT_OP(b, AutorunClick);
        ZT_OP(b, AutoRunTurnOn);
    }
};

}  // namespace zt
