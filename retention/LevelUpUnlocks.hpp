#pragma once
// What a level-up opens besides the window bar's locks: the second cat when the tutorial is
// switched off (the tutorial grants it otherwise). Run once per level gained, from the
// remote configuration's level-up subscription.
namespace zt {

class Engine;

void GrantSecondCatOnLevelUp(Engine& engine);

}  // namespace zt
