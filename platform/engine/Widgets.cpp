// Drawing and small behaviours of the UI widgets.
#include <algorithm>
#include <cstring>

#include "platform/engine/Animator.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/EngineError.hpp"
#include "platform/engine/GridLayout.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ScrollView.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

void Text::Draw(DrawList& out, const RectF& rect, float alpha) {
    if (text.empty()) return;
    out.Text(rect, text, fontSize, color.WithAlpha(alpha), align, bold, outline);
}

void Image::Draw(DrawList& out, const RectF& rect, float alpha) {
    // Works on a copy, so the caller's rectangle keeps its full size whatever the fill cuts off.
    RectF r = rect;
    // A fill computed from a zero total (NaN) shows as empty rather than as a rectangle of NaNs.
    const float f = fillAmount >= 0.0f ? std::min(fillAmount, 1.0f) : 0.0f;
    if (fillMethod == Fill::Horizontal) r.w *= f;
    if (fillMethod == Fill::Vertical) {
        // The filled part keeps the end at y + h in place. With y 10, h 100 and f 0.25, y becomes
        // 85 and h 25, which still ends at 110. y must move first, because it needs the full
        // height.
        r.y += r.h * (1 - f);
        r.h *= f;
    }
    if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
    // Art wins over the plain shapes: shape and cornerRadius count only while art is empty.
    if (!art.empty()) {
        out.Art(r, art, color.WithAlpha(alpha));
        return;
    }
    if (shape == Shape::Ellipse)
        out.Ellipse(r, color.WithAlpha(alpha));
    else
        out.Rect(r, color.WithAlpha(alpha), std::min(cornerRadius, std::min(r.w, r.h) / 2));
}

// Check may convert the argument inside b, so an int 3 bound to an operation that takes a float is
// stored as 3.0f and Click need not convert it again. A failed check throws before the push,
// leaving onClick as it was.
void Button::Bind(Component* target, std::string operation, BindArg arg) {
    Binding b{target, std::move(operation), std::move(arg)};
    const std::string why = TypeRegistry::Instance().Check(b);
    if (!why.empty()) throw BindingError(gameObject().Path() + ": cannot bind " + b.operation + ": " + why);
    onClick.push_back(std::move(b));
}

void Button::Click() {
    // Copies: an action may rebind or remove this button. Removal is deferred, and so is a scene
    // load the action asks for, even between frames: the button lives until its action ends.
    Engine::CallScope scope(engine());
    const TypeRegistry& types = TypeRegistry::Instance();
    // Found on the bindings themselves, so the copies start with it.
    for (const Binding& b : onClick)
        if (const Component* target = b.target.Get()) types.Resolve(b, *target);
    if (onClick.size() == 1 && listeners.empty()) {  // the usual button: no list to copy
        const Binding only = onClick.front();
        types.Invoke(only);
        return;
    }
    // Bindings run before listeners, each in the order added. Whatever an action adds to either
    // list waits for the next click, since only the copies are walked. A binding that cannot run
    // is logged by Invoke and the rest still run.
    const auto bindings = onClick;
    const auto calls = listeners;
    for (const Binding& b : bindings) types.Invoke(b);
    for (const auto& fn : calls) fn();
}

// Clamps before comparing, so with maxValue 10 and the value already 10, SetValue(15) calls
// nothing. Needs minValue <= maxValue, as std::clamp does. value_ is stored before the callback,
// so a callback that sets the same value again ends there instead of looping.
void Slider::SetValue(float v) {
    const float nv = std::clamp(v, minValue, maxValue);
    if (nv == value_) return;
    value_ = nv;
    if (onValueChanged) onValueChanged(value_);
}

void Slider::Draw(DrawList& out, const RectF& rect, float alpha) {
    out.Rect(rect, background.WithAlpha(alpha), rect.h / 2);
    const float span = maxValue - minValue;
    // An empty range draws no fill and avoids dividing by zero. A value of 15 between 10 and 20
    // gives 0.5.
    const float f = span > 0 ? (value_ - minValue) / span : 0;
    if (f > 0) out.Rect({rect.x, rect.y, rect.w * f, rect.h}, fill.WithAlpha(alpha), rect.h / 2);
}

// Not clamped here: scroll may lie outside its range until the next Update pulls it back.
void ScrollView::ScrollBy(float dy) { scroll += dy; }

// Moves the first child against its parent. Content 500 high in a view of 200 scrolls from 0 to
// 300, so a scroll of 350 becomes 300 and the content's y becomes -300. Content shorter than the
// view gets a range of zero and stays at the top.
void ScrollView::Update() {
    SceneObject* content = gameObject().Child(0);
    if (!content) return;
    const float maxScroll = std::max(0.0f, content->rect.h - gameObject().rect.h);
    scroll = std::clamp(scroll, 0.0f, maxScroll);
    content->rect.y = -scroll;
}

namespace {
// Bit for bit: a layout must rewrite a -0 or a changed NaN as it always did.
bool SameBits(const RectF& a, const RectF& b) { return std::memcmp(&a, &b, sizeof(RectF)) == 0; }
bool SameBits(Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
}  // namespace

// Compares the settings and children with what the last Layout recorded. Any input that Layout
// starts to use must be recorded there and compared here, or a change to it will not trigger a new
// layout.
bool GridLayout::WouldChangeNothing() const {
    const SceneObject& o = gameObject();
    if (!laidOut_ || columns != usedColumns_ || !SameBits(padding, usedPadding_) ||
        !SameBits(cellSize, usedCellSize_) || !SameBits(spacing, usedSpacing_))
        return false;
    const int count = o.ChildCount();
    if (static_cast<size_t>(count) != cells_.size()) return false;
    for (int i = 0; i < count; ++i) {
        const SceneObject* ch = o.Child(i);
        const Cell& cell = cells_[static_cast<size_t>(i)];
        const bool placed = ch->ActiveSelf() && !ch->IsDestroyed();
        // The rect of a child that is not placed is ignored, because Layout does not write it
        // either.
        if (placed != cell.placed || (placed && !SameBits(ch->rect, cell.rect))) return false;
    }
    // Mirrors the std::max in Layout: an object taller than needed is left alone, and only a
    // shorter one needs work.
    return !(o.rect.h < usedHeight_);
}

void GridLayout::Layout() {
    if (WouldChangeNothing()) return;
    SceneObject& o = gameObject();
    // Zero or negative columns act as one, which also keeps the divisions below from dividing by
    // zero.
    const int cols = std::max(1, columns);
    const int count = o.ChildCount();
    cells_.assign(static_cast<size_t>(count), Cell{});
    // n counts placed children while i counts all of them, so inactive or destroyed children leave
    // no gap in the grid.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        SceneObject* ch = o.Child(i);
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        // With 3 columns the fifth placed child has n = 4, so row 1 and column 1.
        const int row = n / cols, col = n % cols;
        ch->rect.x = padding + static_cast<float>(col) * (cellSize.x + spacing.x);
        ch->rect.y = padding + static_cast<float>(row) * (cellSize.y + spacing.y);
        ch->rect.w = cellSize.x;
        ch->rect.h = cellSize.y;
        cells_[static_cast<size_t>(i)] = Cell{true, ch->rect};
        ++n;
    }
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0.
    const int rows = (n + cols - 1) / cols;
    usedHeight_ = padding * 2 + static_cast<float>(rows) * (cellSize.y + spacing.y);
    // The height only grows here; hiding children later does not shrink the object.
    o.rect.h = std::max(o.rect.h, usedHeight_);
    laidOut_ = true;
    // Keeps columns as set, not the corrected cols, because WouldChangeNothing compares against
    // the raw setting.
    usedColumns_ = columns;
    usedPadding_ = padding;
    usedCellSize_ = cellSize;
    usedSpacing_ = spacing;
}

void Animator::AddState(const std::string& name) { states_.insert(name); }

// Callbacks for one state run in the order added, after that state's behaviours. The name is not
// checked against the known states.
void Animator::OnStateEnter(const std::string& state, std::function<void()> fn) {
    enter_[state].push_back(std::move(fn));
}

// Enters a state, or restarts it when it is already current: the time returns to 0 and the
// callbacks run again. All fields are set before any callback, so a nested Play is not overwritten
// when control comes back here.
void Animator::Play(const std::string& state) {
    if (!states_.count(state)) {
        LogError("animator on " + gameObject().Path() + " has no state " + state);
        return;
    }
    current_ = state;
    currentExitKnown_ = false;
    stateTime_ = 0;
    // An explicit Play cancels the default state still waiting from OnEnable; otherwise the next
    // Update would replace the state just chosen.
    defaultPending_ = false;
    if (auto b = behaviours_.find(state); b != behaviours_.end()) {
        // Taken first: a behaviour may play another state, whose own behaviours then run.
        std::vector<StateBehaviour*> entered;
        for (const auto& each : b->second) entered.push_back(each.get());
        const AnimatorStateInfo info{state};
        for (StateBehaviour* each : entered) each->OnStateEnter(*this, info, 0);
    }
    auto it = enter_.find(state);
    if (it == enter_.end()) return;
    // Copied because a callback may register another one for the same state while this loop runs.
    const auto calls = it->second;
    for (const auto& fn : calls) fn();
}

// A state has one exit, and a later call replaces it. The cached lookup is dropped because the
// current state may be the one that changed.
void Animator::AddExitTransition(const std::string& from, const std::string& to, float seconds) {
    exits_[from] = Exit{to, seconds};
    currentExitKnown_ = false;
}

// The default state starts in the next Update, not here, so a Play in between can still take its
// place.
void Animator::OnEnable() { defaultPending_ = true; }

namespace {
template <typename List>
const auto* FindParam(const List& list, std::string_view name) {
    for (const auto& p : list)
        if (p.name == name) return &p;
    // Typed by decltype so that both returns deduce the same pointer type; front() is not
    // evaluated, so an empty list is fine.
    return static_cast<decltype(&list.front())>(nullptr);
}
// Hands out an index, not a pointer, so it stays right when the list grows. Asking for a known
// name returns its existing index.
template <typename List>
AnimatorParam MakeParam(List& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return {i};
    list.push_back({std::string(name), {}});
    return {list.size() - 1};
}
}  // namespace

// An unknown name reads as false and is not added to the list.
bool Animator::GetBool(const std::string& name) const {
    const auto* p = FindParam(bools_, name);
    return p && p->value;
}

float Animator::GetFloat(const std::string& name) const {
    const auto* p = FindParam(floats_, name);
    return p ? p->value : 0.0f;
}

AnimatorParam Animator::BoolParam(std::string_view name) { return MakeParam(bools_, name); }

AnimatorParam Animator::FloatParam(std::string_view name) { return MakeParam(floats_, name); }

void Animator::Update() {
    if (defaultPending_) {
        defaultPending_ = false;
        if (!defaultState.empty()) {
            Play(defaultState);
            // Leaves this frame's delta out, so the default state starts at time 0.
            return;
        }
    }
    stateTime_ += engine().time().deltaTime;
    // Looks the exit up once per state and keeps null for "no exit"; Play and AddExitTransition
    // clear the flag.
    if (!currentExitKnown_) {
        const auto exit = exits_.find(current_);
        currentExit_ = exit != exits_.end() ? &exit->second : nullptr;
        currentExitKnown_ = true;
    }
    // With an exit at 0.5 and frames of 0.2 the move comes on the third frame, at 0.6. The extra
    // 0.1 is not carried over.
    if (currentExit_ && stateTime_ >= currentExit_->seconds) {
        // Copied because Play still reads the name after running behaviours, and one of them may
        // replace this exit.
        const std::string next = currentExit_->to;
        Play(next);
    }
}

}  // namespace zt
