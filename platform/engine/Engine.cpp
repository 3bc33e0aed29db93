#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Button.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Text.hpp"

namespace zt {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // frame times accumulate rounding; a wait of 1 s ends on the 60th frame

// The smaller, or NaN when b is NaN (a NaN time must keep the repeat walk running, as it did).
double EarlierOf(double a, double b) { return (b < a || std::isnan(b)) ? b : a; }
}

Engine::Engine(uint64_t seed, std::shared_ptr<Logger> log)
    : log_(log ? std::move(log) : std::make_shared<Logger>()), random_(seed) {
    root_ = std::make_unique<SceneObject>(*this, "", nullptr);
    root_->rect = {0, 0, 720, 1280};
}

Engine::~Engine() {
    // Tear the scene down with its hooks, so components can release what they hold. A scene
    // load asked for by those hooks is dropped.
    ++callDepth_;
    pendingScene_ = nullptr;
    for (int i = root_->ChildCount() - 1; i >= 0; --i) DestroyObjectNow(root_->Child(i));
    for (auto& e : routines_)
        if (!e->borrowed) FreeFrames(*e);
}

SceneObject* Engine::CreateRoot(std::string name, RectF rect) { return root_->AddChild(std::move(name), rect); }

SceneObject* Engine::FindPath(std::string_view path) const { return root_->Find(path); }

void Engine::LoadScene(std::string name, std::function<void(Engine&)> builder) {
    pendingSceneName_ = std::move(name);
    pendingScene_ = std::move(builder);
    if (!inFrame_ && callDepth_ == 0) FlushDestroys();
}

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::LoadScene(const std::string& name) {
    const auto it = scenes_.find(name);
    if (it == scenes_.end() || !it->second) {
        sceneLoadFailure_ = "the scene \"" + name + "\" could not be loaded: no such scene";
        log_->Error(sceneLoadFailure_);
        return false;
    }
    // A builder that fails (a missing layout) is a failed load too; the host stops on it.
    LoadScene(name, [this, name, build = it->second](Engine& e) {
        try {
            build(e);
        } catch (const std::exception& ex) {
            sceneLoadFailure_ = "the scene \"" + name + "\" could not be loaded: " + ex.what();
            log_->Error(sceneLoadFailure_);
        }
    });
    return true;
}

void Engine::Build(const std::function<void()>& fn) {
    CallScope scope(*this);
    ++buildDepth_;
    try {
        fn();
    } catch (...) {
        // A builder that throws (a refused binding) leaves what it made asleep; it wakes when
        // next activated, and the engine stays usable.
        if (--buildDepth_ == 0) {
            for (auto& r : buildPending_)
                if (Component* c = r.Get()) c->pendingBuild_ = false;
            buildPending_.clear();
        }
        throw;
    }
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> pending;
    pending.swap(buildPending_);
    for (auto& r : pending)
        if (Component* c = r.Get()) c->pendingBuild_ = false;
    for (auto& r : pending) {
        Component* c = r.Get();
        if (c && !c->destroyed_ && c->object_->ActiveInHierarchy()) OnObjectActivated(c);
    }
}

SceneObject* Engine::Instantiate(const Template& tmpl, SceneObject& parent) {
    SceneObject* obj = nullptr;
    Build([&] {
        obj = parent.AddChild(tmpl.name);
        if (tmpl.build) tmpl.build(*obj);
    });
    return obj;
}

bool Engine::Forget(SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent_)
        if (p->destroyPending_) return false;
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* cur = stack.back();
        stack.pop_back();
        refs_.Untrack(*cur);
        refs_.Track(*cur);
        for (auto& ch : cur->children_) stack.push_back(ch.get());
    }
    return true;
}

bool Engine::Renew(SceneObject& o) {
    if (o.activeInHierarchy_) return false;
    for (const SceneObject* p = &o; p; p = p->parent_)
        if (p->destroyPending_) return false;
    // Pre-order, each object's components before its children, as a build makes them.
    std::vector<SceneObject*> stack{&o};
    while (!stack.empty()) {
        SceneObject* cur = stack.back();
        stack.pop_back();
        for (auto& c : cur->components_) {
            if (c->destroyed_) continue;
            // Inactive, so in neither list: the new serial cannot unsort them.
            c->serial_ = nextSerial_++;
            c->started_ = false;
        }
        for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(it->get());
    }
    return true;
}

void Engine::OnComponentAttached(Component* c) {
    c->serial_ = nextSerial_++;
    if (c->sceneWideKey_ != 0) ListSceneWide(c->sceneWideKey_ - 1, c);
    components_.emplace_back(c);
    if (Building()) {
        c->pendingBuild_ = true;
        buildPending_.emplace_back(c);
        return;
    }
    if (c->object_->ActiveInHierarchy()) OnObjectActivated(c);
}

void Engine::OnObjectActivated(Component* c) {
    // An earlier hook of the same activation may have switched the object off again.
    if (c->destroyed_ || !c->enabled_ || c->pendingBuild_ || !c->object_->ActiveInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Relist(c);
        c->Awake();
    }
    if (!c->enabledCalled_ && c->object_->ActiveInHierarchy() && c->enabled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

void Engine::OnObjectDeactivated(Component* c) {
    // An earlier hook of the same deactivation may have switched the object back on.
    if (!c->enabledCalled_ || (c->enabled_ && c->object_->ActiveInHierarchy())) return;
    c->enabledCalled_ = false;
    StopRoutinesOf(c);
    c->OnDisable();
}

void Engine::Relist(Component* c) {
    const bool live = c->enabled_ && !c->destroyed_ && c->object_->ActiveInHierarchy();
    SetListed(starts_, c, c->inStarts_, live && c->awoken_ && !c->started_);
    SetListed(updates_, c, c->inUpdates_, live && c->started_ && c->hasUpdate_);
}

void Engine::SetListed(std::vector<Component*>& list, Component* c, bool& listed, bool want) {
    if (listed == want) return;
    listed = want;
    ++listVersion_;
    // Serials only grow, so a new component usually goes at the end.
    if (want && (list.empty() || list.back()->serial_ < c->serial_)) {
        list.push_back(c);
        return;
    }
    const auto at = std::lower_bound(list.begin(), list.end(), c->serial_,
                                     [](const Component* o, uint64_t s) { return o->serial_ < s; });
    if (want)
        list.insert(at, c);
    else if (at != list.end() && *at == c)
        list.erase(at);
}

void Engine::QueueDestroy(SceneObject* o) {
    if (!o || o->destroyPending_ || o == root_.get()) return;
    o->destroyPending_ = true;
    SceneWideChanged();
    destroyQueue_.emplace_back(o);
}

void Engine::ListSceneWide(size_t key, Component* c) {
    if (sceneWide_.size() <= key) sceneWide_.resize(key + 1);
    sceneWide_[key].emplace_back(c);
    SceneWideChanged();
}

void Engine::UnlistSceneWide(Component* c) {
    if (c->sceneWideKey_ == 0) return;
    auto& list = sceneWide_[c->sceneWideKey_ - 1];
    std::erase_if(list, [c](const Ref<Component>& r) {
        const Component* other = r.Get();
        return !other || other == c;
    });
    SceneWideChanged();
}

Component* Engine::FindSceneWideNow(size_t key) const {
    Component* found = nullptr;
    if (key < sceneWide_.size()) {
        const auto& list = sceneWide_[key];
        for (auto it = list.rbegin(); it != list.rend() && !found; ++it) found = Live(it->Get());
    }
    if (sceneWideFound_.size() <= key) sceneWideFound_.resize(key + 1);
    sceneWideFound_[key] = {sceneWideEpoch_, found};
    return found;
}

Component* Engine::FindComponentByType(std::string_view typeName) const {
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        if (Component* c = Live(it->Get()); c && c->TypeName() == typeName) return c;
    return nullptr;
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
    queued_.store(queue_.size(), std::memory_order_release);
}

void Engine::Step(float unscaledDelta) {
    inFrame_ = true;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDelta;
    ++time_.frameCount;

    RunQueue();
    RunInput();
    RunStarts();
    RunUpdates();
    RunRoutines();
    RunRepeats();
    FlushDestroys();
    inFrame_ = false;
    // By index: a hook may add hooks (they run from the next frame on).
    const size_t n = endOfFrameHooks_.size();
    for (size_t i = 0; i < n; ++i) (*endOfFrameHooks_[i])();
}

void Engine::RunQueue() {
    // Most frames nothing was posted; a post racing this check is taken next frame, as one
    // landing just after the swap would be.
    if (queued_.load(std::memory_order_acquire) == 0) return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        work.swap(queue_);
        queued_.store(0, std::memory_order_release);
    }
    for (auto& fn : work) fn();
}

void Engine::RunInput() {
    for (const PointerEvent& ev : input_.TakePending()) {
        if (ev.type == PointerEvent::Type::Down) {
            input_.SetLastPointerPosition(ev.position);
            Button* b = HitTest(ev.position);
            pressed_.Reset();
            if (!b) continue;
            if (b->actOnPress)
                b->Click();
            else
                pressed_ = b;
        } else {
            Button* b = pressed_.Get();
            pressed_.Reset();
            if (b && HitTest(ev.position) == b) b->Click();
        }
    }
}

size_t Engine::FirstAfter(const std::vector<Component*>& list, uint64_t serial) {
    const auto at = std::upper_bound(list.begin(), list.end(), serial,
                                     [](uint64_t s, const Component* o) { return s < o->serial_; });
    return static_cast<size_t>(at - list.begin());
}

void Engine::RunStarts() {
    // Only the queue of components ready to start is looked at, in creation order. One made by
    // a Start waits for the next frame; one that a Start makes ready later in the order runs now.
    if (starts_.empty()) return;
    const uint64_t madeBefore = nextSerial_;
    size_t i = 0;
    while (i < starts_.size()) {
        Component* c = starts_[i];
        const uint64_t serial = c->serial_;
        if (serial >= madeBefore) break;
        c->started_ = true;
        Relist(c);
        c->Start();
        i = FirstAfter(starts_, serial);
    }
}

void Engine::RunUpdates() {
    // The list follows every change an Update makes: one switched off later in the order is
    // skipped, one switched on later in the order runs this frame, as a walk of every
    // component checking its state would have it.
    size_t i = 0;
    while (i < updates_.size()) {
        Component* c = updates_[i];
        const uint64_t serial = c->serial_;
        const uint64_t version = listVersion_;
        c->Update();
        if (listVersion_ == version) {
            ++i;
            continue;
        }
        i = FirstAfter(updates_, serial);
    }
}

// ---- routines ----

RoutinePromiseBase* Engine::Leaf(RoutinePromiseBase* root) {
    RoutinePromiseBase* p = root;
    while (p->wait == WaitKind::Child && p->child) p = p->child;
    return p;
}

Engine::RoutineEntry* Engine::AddEntry(Component* owner, RoutinePromiseBase* root) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->ownerRaw = owner;
    entry->root = root;
    entry->notBeforeFrame = 0;
    entry->wakeAt = 0;
    entry->wakeKind = WaitKind::None;
    entry->alive = true;
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    return e;
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineEntry* e = AddEntry(owner, &h.promise());
    CallScope scope(*this);
    ResumeEntry(*e);
    return RoutineHandle{e->id};
}

void Engine::FreeFrames(RoutineEntry& e) {
    if (e.framesFreed) return;
    e.framesFreed = true;
    // The root frame owns its nested routines and group members through their awaiters.
    if (!e.borrowed) e.root->self.destroy();
}

void Engine::ResumeEntry(RoutineEntry& e) {
    for (;;) {
        RoutinePromiseBase* leaf = Leaf(e.root);
        executing_.push_back(e.id);
        leaf->self.resume();
        executing_.pop_back();
        if (!e.alive) {  // stopped from inside itself
            if (!ExecutingTree(e)) FreeFrames(e);
            return;
        }
        if (leaf->done) {
            if (leaf == e.root) {
                e.alive = false;
                FreeFrames(e);
                if (e.groupParent) MemberEnded(e);
                return;
            }
            // The parent goes on in the same frame; its awaiter frees the finished child.
            leaf->parent->child = nullptr;
            leaf->parent->wait = WaitKind::None;
            continue;
        }
        if (leaf->wait == WaitKind::Child) continue;  // start the nested routine at once
        if (leaf->wait == WaitKind::Group) {
            if (StartGroup(e, *leaf)) continue;
            if (!e.alive) return;
        }
        e.wakeKind = leaf->wait;
        e.notBeforeFrame = time_.frameCount + 1;
        if (leaf->wait == WaitKind::GameSeconds) e.wakeAt = time_.time + leaf->waitSeconds;
        if (leaf->wait == WaitKind::RealSeconds) e.wakeAt = time_.unscaledTime + leaf->waitSeconds;
        return;
    }
}

bool Engine::StartGroup(RoutineEntry& e, RoutinePromiseBase& leaf) {
    RoutineGroup& g = *leaf.group;
    e.groupRemaining = static_cast<int>(g.members.size());
    e.startingGroup = true;
    for (size_t i = 0; i < g.members.size() && e.alive && !GroupSatisfied(e); ++i) {
        RoutinePromiseBase* root = g.members[i].Promise();
        if (!root) {  // an empty routine ends at once
            --e.groupRemaining;
            if (g.first < 0) g.first = static_cast<int>(i);
            continue;
        }
        RoutineEntry* m = AddEntry(e.ownerRaw, root);
        m->borrowed = true;
        m->groupParent = &e;
        m->groupIndex = static_cast<int>(i);
        e.members.push_back(m);
        ResumeEntry(*m);
    }
    e.startingGroup = false;
    if (!e.alive || !GroupSatisfied(e)) return false;
    FinishGroup(e);
    return true;
}

bool Engine::GroupSatisfied(const RoutineEntry& e) const {
    const RoutineGroup& g = *Leaf(e.root)->group;
    return g.all ? e.groupRemaining == 0 : g.first >= 0;
}

void Engine::FinishGroup(RoutineEntry& e) {
    for (RoutineEntry* m : e.members)
        if (m->alive) KillEntry(*m);  // WaitAny: the others stop where they are
    e.members.clear();
    RoutinePromiseBase* leaf = Leaf(e.root);
    leaf->wait = WaitKind::None;
    leaf->group = nullptr;
}

void Engine::MemberEnded(RoutineEntry& member) {
    RoutineEntry& p = *member.groupParent;
    member.groupParent = nullptr;
    std::erase(p.members, &member);  // the entry goes with the next sweep
    if (!p.alive) return;
    RoutineGroup& g = *Leaf(p.root)->group;
    --p.groupRemaining;
    if (g.first < 0) g.first = member.groupIndex;
    if (p.startingGroup || !GroupSatisfied(p)) return;
    FinishGroup(p);
    ResumeEntry(p);  // the awaiting routine goes on in the same frame, as after a nested one
}

bool Engine::ExecutingTree(const RoutineEntry& e) const {
    if (std::find(executing_.begin(), executing_.end(), e.id) != executing_.end()) return true;
    for (const RoutineEntry* m : e.members)
        if (ExecutingTree(*m)) return true;
    return false;
}

void Engine::KillEntry(RoutineEntry& e) {
    e.alive = false;
    for (RoutineEntry* m : e.members)
        if (m->alive) KillEntry(*m);
    // A routine stopped from inside itself (or from inside one of its members) is freed once
    // that code has returned: by its own resume, or by the next sweep of the routine list.
    if (!ExecutingTree(e)) FreeFrames(e);
    e.members.clear();
}

void Engine::StopEntry(RoutineEntry& e) { KillEntry(e); }

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& e : routines_) {
        if (e->id != handle.id || !e->alive) continue;
        StopEntry(*e);
        return;
    }
}

bool Engine::IsRunning(RoutineHandle handle) const {
    for (const auto& e : routines_)
        if (e->id == handle.id) return e->alive;
    return false;
}

void Engine::StopRoutinesOf(Component* owner) {
    for (auto& e : routines_)
        if (e->alive && e->ownerRaw == owner) StopEntry(*e);
}

void Engine::RunRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!e->alive) continue;
        if (!e->owner) {  // owner removed without our hooks seeing it
            KillEntry(*e);
            continue;
        }
        if (time_.frameCount < e->notBeforeFrame) continue;
        bool due = true;
        if (e->wakeKind == WaitKind::GameSeconds) due = time_.time + kTimeEpsilon >= e->wakeAt;
        if (e->wakeKind == WaitKind::RealSeconds) due = time_.unscaledTime + kTimeEpsilon >= e->wakeAt;
        if (e->wakeKind == WaitKind::Until) due = Leaf(e->root)->until();
        if (e->wakeKind == WaitKind::Group) due = false;  // its members wake it
        if (due) ResumeEntry(*e);
    }
    for (auto& e : routines_)
        if (!e->alive && !e->framesFreed && executing_.empty()) FreeFrames(*e);
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->alive && e->framesFreed; });
}

// ---- repeating calls ----

int Engine::AddRepeat(Component* owner, float firstDelay, float every, std::function<void()> fn) {
    auto r = std::make_unique<RepeatEntry>();
    r->id = nextRepeatId_++;
    r->owner = owner;
    r->ownerRaw = owner;
    r->nextTime = time_.time + firstDelay;
    r->every = every;
    r->fn = std::move(fn);
    r->alive = true;
    repeatsDueAt_ = EarlierOf(repeatsDueAt_, r->nextTime);
    repeats_.push_back(std::move(r));
    return repeats_.back()->id;
}

void Engine::CancelRepeat(int id) {
    for (auto& r : repeats_)
        if (r->id == id) r->alive = false;
}

void Engine::CancelRepeatsOf(Component* owner) {
    for (auto& r : repeats_)
        if (r->ownerRaw == owner) r->alive = false;
}

void Engine::RunRepeats() {
    // Every listed call would fail the test below. Calls whose owner went away unhooked are
    // dropped when the walk next runs, before any of them could be due.
    if (time_.time + kTimeEpsilon < repeatsDueAt_) return;
    const size_t n = repeats_.size();
    for (size_t i = 0; i < n; ++i) {
        RepeatEntry* r = repeats_[i].get();
        if (!r->alive || !r->owner) {
            r->alive = false;
            continue;
        }
        if (time_.time + kTimeEpsilon < r->nextTime) continue;
        if (r->every > 0)
            r->nextTime += r->every;
        else
            r->alive = false;
        // Entries are only freed below, after the loop: a call that cancels its own entry
        // (or adds others) leaves this one and its function in place.
        r->fn();
    }
    double dueAt = std::numeric_limits<double>::infinity();
    std::erase_if(repeats_, [&dueAt](const std::unique_ptr<RepeatEntry>& r) {
        if (r->alive) dueAt = EarlierOf(dueAt, r->nextTime);
        return !r->alive;
    });
    repeatsDueAt_ = dueAt;
}

// ---- removal ----

void Engine::DestroyObjectNow(SceneObject* o) {
    // Hooks first, then free the whole subtree at once. A hook may add children or components
    // to the dying subtree; walk again until a pass finds nothing new, so none is freed unhooked.
    for (bool again = true; again;) {
        again = false;
        std::vector<SceneObject*> stack{o}, order;
        while (!stack.empty()) {
            SceneObject* cur = stack.back();
            stack.pop_back();
            order.push_back(cur);
            for (auto& ch : cur->children_) stack.push_back(ch.get());
        }
        for (SceneObject* cur : order) {
            cur->destroyPending_ = true;
            SceneWideChanged();
            for (size_t i = 0; i < cur->components_.size(); ++i) {
                Component* c = cur->components_[i].get();
                if (c->destroyed_) continue;
                again = true;
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                StopRoutinesOf(c);
                CancelRepeatsOf(c);
                c->destroyed_ = true;
                SceneWideChanged();
                Relist(c);
                UnlistSceneWide(c);
                if (c->awoken_) c->OnDestroy();
            }
        }
    }
    SceneObject* parent = o->parent_;
    removedAny_ = true;
    if (!parent) return;
    auto& siblings = parent->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == o) {
            std::unique_ptr<SceneObject> doomed = std::move(siblings[i]);
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
            break;  // doomed frees the subtree here
        }
    }
}

void Engine::FlushDestroys() {
    // Hooks run below may ask for removals or another scene; the loop takes them, not a nested flush.
    ++callDepth_;
    while (!destroyQueue_.empty() || pendingScene_) {
        std::vector<Ref<SceneObject>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (SceneObject* o = r.Get()) DestroyObjectNow(o);
        if (destroyQueue_.empty() && pendingScene_) {
            for (int i = root_->ChildCount() - 1; i >= 0; --i) DestroyObjectNow(root_->Child(i));
            auto builder = std::move(pendingScene_);
            pendingScene_ = nullptr;
            sceneName_ = pendingSceneName_;
            Build([&] { builder(*this); });
        }
    }
    if (removedAny_) {
        std::erase_if(components_, [](const Ref<Component>& r) { return !r; });
        removedAny_ = false;
    }
    --callDepth_;
}

// ---- presses and drawing ----

bool Engine::OutsideModal(const SceneObject& o) const {
    const SceneObject* modal = modal_.Get();
    if (!modal || modal->IsDestroyed()) return false;
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p == modal) return false;
    return true;
}

bool Engine::CanPress(const Button& button) const {
    if (!button.enabled() || !button.interactable || !button.gameObject().ActiveInHierarchy() ||
        button.gameObject().IsDestroyed() || OutsideModal(button.gameObject()))
        return false;
    for (const SceneObject* o = &button.gameObject(); o; o = o->Parent()) {
        const CanvasGroup* g = GroupOf(*o);
        if (g && (!g->interactable || !g->blocksRaycasts)) return false;
    }
    return true;
}

bool Engine::Press(Button& button) {
    if (!CanPress(button)) return false;
    // A driven press lands where a finger would: the middle of the button.
    const RectF r = button.gameObject().WorldRect();
    input_.SetLastPointerPosition({r.x + r.w / 2, r.y + r.h / 2});
    button.Click();
    return true;
}

void Engine::CollectHits(const SceneObject& o, Vec2 p, bool interactable,
                         std::vector<std::pair<const SceneObject*, bool>>& hits) const {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (const CanvasGroup* g = GroupOf(o)) {
        if (!g->blocksRaycasts) return;
        if (!g->interactable) interactable = false;
    }
    bool target = false;
    for (const auto& c : o.Components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) target = true;
        if (auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget) target = true;
        if (dynamic_cast<const Button*>(c.get())) target = true;
    }
    if (target && o.WorldRect().Contains(p)) hits.emplace_back(&o, interactable);
    for (int i = 0; i < o.ChildCount(); ++i) CollectHits(*o.Child(i), p, interactable, hits);
}

Button* Engine::HitTest(Vec2 p) const {
    std::vector<std::pair<const SceneObject*, bool>> hits;
    for (int i = 0; i < root_->ChildCount(); ++i) CollectHits(*root_->Child(i), p, true, hits);
    if (hits.empty()) return nullptr;
    const auto& [top, interactable] = hits.back();
    for (const SceneObject* o = top; o && o != root_.get(); o = o->Parent()) {
        if (Button* b = o->GetComponent<Button>(); b && b->enabled()) {
            return (b->interactable && interactable && !OutsideModal(*o)) ? b : nullptr;
        }
    }
    return nullptr;
}

const CanvasGroup* Engine::GroupOf(const SceneObject& o) {
    // Every object is asked every drawn frame; only components added since the last ask are cast.
    for (; !o.canvasGroup_ && o.canvasGroupScanned_ < o.components_.size(); ++o.canvasGroupScanned_)
        if (dynamic_cast<CanvasGroup*>(o.components_[o.canvasGroupScanned_].get()))
            o.canvasGroup_ = o.components_[o.canvasGroupScanned_].get();
    return static_cast<const CanvasGroup*>(o.canvasGroup_);
}

void Engine::DrawObject(const SceneObject& o, DrawList& out, float alpha) const {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (const CanvasGroup* g = GroupOf(o)) alpha *= g->alpha;
    if (alpha <= 0.001f) return;
    const RectF rect = o.WorldRect();
    for (const auto& c : o.Components())
        if (c->enabled()) c->Draw(out, rect, alpha);
    for (int i = 0; i < o.ChildCount(); ++i) DrawObject(*o.Child(i), out, alpha);
}

void Engine::BuildDrawList(DrawList& out) const {
    out.Clear();
    const Camera* camera = Find<Camera>();
    if (camera && !camera->ActiveAndEnabled()) camera = nullptr;
    // What the world leaves uncovered shows the camera's colour.
    if (camera) out.Rect({0, 0, Camera::kCanvasW, Camera::kCanvasH}, camera->backgroundColor);
    for (int i = 0; i < root_->ChildCount(); ++i) {
        const SceneObject& top = *root_->Child(i);
        const size_t first = out.Size();
        DrawObject(top, out, 1.0f);
        if (top.worldSpace && camera)
            out.Transform(first, camera->Centre(), camera->Scale(),
                          {Camera::kCanvasW * 0.5f, Camera::kCanvasH * 0.5f});
    }
}

}  // namespace zt
