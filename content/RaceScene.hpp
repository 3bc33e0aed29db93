#pragma once
// The challenge race's scene: the track in the world (backdrop layers, start and finish,
// the hurdles' place and template) between the room's pieces and the cats, and the race's
// interface on the canvas, wired to the race component and the hub's scene switch.
#include "content/GameContent.hpp"
#include "content/MainScene.hpp"

namespace zt {

class CanvasComponentList;

// Where the track lies, in world pixels (the room's: the camera's pixels per unit to a
// meter, meter 0 where the cat stands in the room).
struct TrackPlace {
    static constexpr float kLanesTop = 708;     // top of the track picture
    static constexpr float kRivalTop = 622;     // the rival's top edge, in the far lane
    static constexpr float kHurdleTop = 708;    // top of a hurdle's picture
};

// Call after the rest of the main scene is built (the ads control binds the fivefold claim).
void BuildRaceScene(Engine& engine, const RunLoopScene& scene, CanvasComponentList* hub, const GameContent& content);

}  // namespace zt
