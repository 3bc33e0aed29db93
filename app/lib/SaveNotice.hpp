#pragma once
// The small notice over the room that says the save is not reaching the disk. It is part of
// the room from the start, hidden; it shows while the store reports a write failure and
// hides once a write succeeds again.
#include <string>

#include "platform/engine/Ref.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

class Engine;

class SaveNotice {
public:
    // Places the hidden notice on the scene's canvas (nothing in a scene without one).
    SaveNotice(Engine& engine, const Template& tmpl);

    // Called when the store's message changes (empty: healthy again).
    void Follow(const std::string& storeError);
    // The term the notice reads for a store message: a full disk, or any other write failure.
    static const char* TermFor(const std::string& storeError);

private:
    Ref<SceneObject> notice_;
};

}  // namespace zt
