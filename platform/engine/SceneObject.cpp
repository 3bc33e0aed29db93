#include "platform/engine/SceneObject.hpp"

#include <algorithm>
#include <charconv>

#include "platform/engine/Engine.hpp"

namespace zt {

SceneObject::SceneObject(Engine& engine, std::string n, SceneObject* parent)
    : name(std::move(n)), engine_(&engine), parent_(parent), activeInHierarchy_(!parent || parent->activeInHierarchy_) {
    engine.refs_.Track(*this);
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    activeSelf_ = active;
    if (!parentActive) return;
    // The whole subtree's flag changes before any hook runs, as a hook sees the new state
    // everywhere below, whichever object it sits on.
    CacheActive(parentActive);
    Engine::CallScope scope(*engine_);
    PropagateActive(active);
}

void SceneObject::CacheActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;  // and so for everything below
    activeInHierarchy_ = now;
    for (const auto& c : components_) engine_->Relist(c.get());
    for (const auto& ch : children_) ch->CacheActive(now);
}

void SceneObject::PropagateActive(bool nowActive) {
    // Components by index: a hook may add some while we walk (only ever at the end).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive)
            engine_->OnObjectActivated(c);
        else
            engine_->OnObjectDeactivated(c);
    }
    // Children from a snapshot: a hook may reorder them (a window brought to the front when
    // shown), which would make an index walk skip one and visit another twice. Inactive ones
    // are walked too: a hook may have switched one off while this object was already off,
    // which runs no hooks of its own; the engine's checks skip what needs no change.
    std::vector<Ref<SceneObject>> kids(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) kids[i] = children_[i].get();
    for (const Ref<SceneObject>& r : kids) {
        SceneObject* ch = r.Get();
        if (ch && ch->parent_ == this) ch->PropagateActive(nowActive);
    }
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].get() == this) {
            auto self = std::move(v[i]);
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            v.push_back(std::move(self));
            return;
        }
    }
}

void SceneObject::SetAsFirstSibling() {
    if (!parent_) return;
    auto& v = parent_->children_;
    const auto it = std::find_if(v.begin(), v.end(), [this](const std::unique_ptr<SceneObject>& c) { return c.get() == this; });
    if (it != v.end()) std::rotate(v.begin(), it, it + 1);
}

SceneObject* SceneObject::AddChild(std::string childName, RectF childRect) {
    children_.push_back(std::make_unique<SceneObject>(*engine_, std::move(childName), this));
    SceneObject* c = children_.back().get();
    c->rect = childRect;
    return c;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const SceneObject* next = nullptr;
        if (seg.front() == '#') {
            int idx = -1;
            auto r = std::from_chars(seg.data() + 1, seg.data() + seg.size(), idx);
            if (r.ec == std::errc{} && r.ptr == seg.data() + seg.size()) next = cur->Child(idx);
        } else {
            for (const auto& ch : cur->children_)
                if (!ch->destroyPending_ && ch->name == seg) {
                    next = ch.get();
                    break;
                }
        }
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
    if (!parent_ || !parent_->parent_) return name;  // a scene root, or the hidden root
    return parent_->Path() + "/" + name;
}

RectF SceneObject::WorldRect() const {
    RectF r = rect;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        r.x += p->rect.x;
        r.y += p->rect.y;
    }
    return r;
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, size_t sceneWideKey, bool hasUpdate) {
    c->object_ = this;
    c->engine_ = engine_;
    c->sceneWideKey_ = sceneWideKey;
    c->hasUpdate_ = hasUpdate;
    engine_->refs_.Track(*c);
    components_.push_back(std::move(c));
    Component* raw = components_.back().get();
    Engine::CallScope scope(*engine_);
    engine_->OnComponentAttached(raw);
    return raw;
}

void SceneObject::Destroy() { engine_->QueueDestroy(this); }

}  // namespace zt
