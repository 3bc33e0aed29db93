#pragma once
// An object of a scene: a name, an active flag, a parent, ordered children, a rectangle on
// the canvas (relative to the parent's top-left corner) and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/TypeKey.hpp"

namespace zt {

class Engine;

class SceneObject : public Tracked {
public:
    SceneObject(Engine& engine, std::string name, SceneObject* parent);
    ~SceneObject() override;

    std::string name;
    RectF rect;  // x, y relative to the parent's top-left; w, h in canvas pixels
    // On a scene root: its tree is the world, drawn through the scene's Camera (if any).
    bool worldSpace = false;

    Engine& engine() const { return *engine_; }
    bool ActiveSelf() const { return activeSelf_; }
    // Cached: kept current by SetActive, so reading it never walks the parent chain.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* Child(int index) const {
        if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
        return children_[static_cast<size_t>(index)].get();
    }
    int SiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();  // drawn behind its siblings, which keep their order
    SceneObject* AddChild(std::string childName, RectF childRect = {});
    // Relative path of names joined by "/"; a segment may be a child index ("#2").
    SceneObject* Find(std::string_view path) const;
    std::string Path() const;  // from the scene root, names joined by "/"

    RectF WorldRect() const;
    Vec2 Position() const { return {rect.x, rect.y}; }
    void SetPosition(Vec2 p) {
        rect.x = p.x;
        rect.y = p.y;
    }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Removal is deferred to the end of the frame and takes children, components and routines.
    void Destroy();
    bool IsDestroyed() const { return destroyPending_; }

private:
    friend class Engine;
    Component* Attach(std::unique_ptr<Component> c, size_t sceneWideKey, bool hasUpdate);
    template <typename T>
    static size_t SceneWideKey() {
        if constexpr (requires { typename T::SceneWideType; })
            return TypeKey<typename T::SceneWideType>() + 1;
        else
            return 0;
    }
    // Only components that declare their own Update join the engine's update list.
    template <typename T>
    static constexpr bool HasOwnUpdate() {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    }
    void PropagateActive(bool nowActive);
    void CacheActive(bool parentActive);

    Engine* engine_;
    SceneObject* parent_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // The first CanvasGroup, found once: components are only ever added, so it stays first.
    mutable Component* canvasGroup_ = nullptr;
    mutable size_t canvasGroupScanned_ = 0;  // components looked at so far
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
void RegisterType();

template <typename T, typename... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    RegisterType<T>();
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), SceneWideKey<T>(),
                                  HasOwnUpdate<T>()));
}

// Whether c is a T (or derives from one). The answer depends only on c's dynamic type, so each
// thread keeps the few answers it has worked out per T; a failing dynamic_cast walks the whole
// class chain, and finders ask it of every component they pass.
template <typename T>
bool IsComponentOf(const Component& c) {
    struct Seen {
        const std::type_info* type;
        bool is;
    };
    constexpr unsigned kKept = 16;
    static thread_local Seen seen[kKept];
    static thread_local unsigned kept;
    if constexpr (std::is_same_v<T, Component>) return true;
    const std::type_info* type = &typeid(c);
    for (unsigned i = 0; i < kept; ++i)
        if (seen[i].type == type) return seen[i].is;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    if (kept < kKept) seen[kept++] = {type, is};
    return is;
}

template <typename T>
T* SceneObject::GetComponent() const {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_const_v<T>) {
        // A component has one Component base, so when it is a T this is the dynamic_cast's answer.
        for (const auto& c : components_)
            if (IsComponentOf<T>(*c)) return static_cast<T*>(c.get());
    } else {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace zt

#include "platform/engine/TypeRegistry.hpp"

namespace zt {
template <typename T>
void RegisterType() {
    TypeRegistry::Instance().Ensure<T>();
}
}  // namespace zt
