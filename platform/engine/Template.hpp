#pragma once
// A named builder that makes a fresh copy of an object tree under a parent.
#include <functional>
#include <string>

namespace zt {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;  // fills the new root object
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace zt
