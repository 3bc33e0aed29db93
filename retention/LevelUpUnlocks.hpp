#pragma once
// What a level-up opens, once per level gained: the second cat when the tutorial is
// switched off (the tutorial grants it otherwise), and the window bar's locks.
namespace zt {

class GameMaster;
class ButtonWindowSetControl;

// `bar` is the game master's window bar (may be null).
void ApplyLevelUpUnlocks(GameMaster& gm, ButtonWindowSetControl* bar);

}  // namespace zt
