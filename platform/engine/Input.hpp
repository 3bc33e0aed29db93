#pragma once
#include <vector>

#include "platform/engine/DrawList.hpp"

namespace zt {

enum class Key { Unknown, Space, Escape, Enter, Backspace, Left, Right, Up, Down, Count };

struct PointerEvent {
    enum class Type { Down, Up } type;
    Vec2 position;  // canvas pixels
};

// What the host reported since the last frame; the engine consumes it in the input phase.
class Input {
public:
    void PointerDown(Vec2 p) { pending_.push_back({PointerEvent::Type::Down, p}); }
    void PointerUp(Vec2 p) { pending_.push_back({PointerEvent::Type::Up, p}); }
    void SetKey(Key k, bool down) { keys_[static_cast<int>(k)] = down; }
    bool GetKey(Key k) const { return keys_[static_cast<int>(k)]; }
    // Where the pointer last went down, in canvas pixels; the canvas centre until the first
    // press. Set by the engine as it takes each press, so effects "at the touch" land there.
    Vec2 LastPointerPosition() const { return lastPointer_; }
    void SetLastPointerPosition(Vec2 p) { lastPointer_ = p; }
    std::vector<PointerEvent> TakePending() {
        std::vector<PointerEvent> out;
        out.swap(pending_);
        return out;
    }

private:
    std::vector<PointerEvent> pending_;
    bool keys_[static_cast<int>(Key::Count)] = {};
    Vec2 lastPointer_{360, 640};
};

}  // namespace zt
