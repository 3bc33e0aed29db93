#include "content/CatView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/CatArt.hpp"
#include "content/VectorPen.hpp"
#include "platform/engine/Animator.hpp"
#include "retention/BaseFMS.hpp"
#include "retention/BaseFMSEvent.hpp"
#include "retention/BaseUI_FMS.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 2 * kPi;
constexpr float kDegrees = 180 / kPi;

float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Everything one frame of the cat needs, in design px (240 x 200, paws down at y ~194).
struct Pose {
    float phase = 0;    // leg cycle, radians
    float run = 0;      // 0 idle .. 1 full run
    float lift = 0;     // body raised, px
    float tuck = 0;     // 0..1 legs folded for a jump
    float breathe = 0;  // idle bob, px
    float time = 0;     // track seconds, for tail sway and lines
    float rise = 0;     // lift and running bob together
    Vec2 body{112, 118};
};

// A leg's two angles, radians from straight down, positive swinging forward (+x). Front
// legs fold the paw back when swinging forward; hind legs bend at the hock.
struct LegAngles {
    float upper = 0, lower = 0;
};

LegAngles LegAt(const Pose& p, float offset, bool front) {
    const float s = std::sin(p.phase + offset), c = std::cos(p.phase + offset);
    float upper = p.run * 0.75f * s;
    const float bend = p.run * 0.9f * std::max(0.0f, c);
    float lower = front ? upper - bend : upper + bend * 0.6f - p.run * 0.25f;
    // Jump: front paws reach forward, hind legs fold under.
    upper = upper + (front ? 0.9f : -0.8f) * p.tuck - upper * p.tuck;
    lower = lower + (front ? 0.2f : 0.9f) * p.tuck - lower * p.tuck;
    return {upper, lower};
}

// Where a bone's joint went and how far it turned (degrees, clockwise on screen).
struct BoneState {
    Vec2 joint;
    float angle = 0;
};

Vec2 Turn(Vec2 v, float degrees) {
    const float a = degrees / kDegrees, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

BoneState Move(const CatBone& bone, const Pose& p, const std::vector<BoneState>& done, const CatArt& art) {
    switch (bone.motion) {
        case CatBone::Motion::Body:
            return {bone.joint + Vec2{0, -p.rise - p.breathe * 0.5f}, 0};
        case CatBone::Motion::Head: {
            const float nod = p.run * 2.5f * std::sin(p.phase * 2);
            return {bone.joint + Vec2{4 * p.run, -p.rise - p.breathe + 3 * p.run}, nod};
        }
        case CatBone::Motion::Tail: {
            // Curled up while standing, streaming back while running; it sways either way.
            const float sway = std::sin(p.time * kTau * (0.5f + 1.5f * p.run));
            return {bone.joint + Vec2{0, -p.rise - p.breathe * 0.5f}, -36 * p.run + 7 * sway};
        }
        case CatBone::Motion::LegUpper:
            // The stance is fixed to the ground while idle, so only a run or jump moves it.
            return {bone.joint + Vec2{0, -p.rise}, -LegAt(p, bone.phase, bone.front).upper * kDegrees};
        case CatBone::Motion::LegLower: {
            // Hangs from the knee the upper leg carried; the phase is the upper leg's.
            for (size_t i = 0; i < art.bones.size() && i < done.size(); ++i) {
                const CatBone& up = art.bones[i];
                if (up.name != bone.parent) continue;
                const BoneState& u = done[i];
                const Vec2 knee = u.joint + Turn(bone.joint - up.joint, u.angle);
                return {knee, -LegAt(p, up.phase, up.front).lower * kDegrees};
            }
            return {bone.joint, 0};
        }
    }
    return {bone.joint, 0};
}

void DrawSpeedAura(VectorPen& pen, const Pose& p) {
    const Vec2 b = p.body;
    // A warm glow trailing behind the body.
    pen.Ellipse(b.x - 6, b.y - 22, 128, 84, Color(255, 186, 60, 34));
    pen.Ellipse(b.x - 2, b.y - 22, 108, 70, Color(255, 204, 88, 44));
    pen.Ellipse(b.x + 4, b.y - 20, 88, 58, Color(255, 224, 128, 54));
    // Streaks behind the cat, sliding back at their own pace.
    const float ys[] = {-46, -24, -2, 20, 42};
    for (int i = 0; i < 5; ++i) {
        float f = std::fmod(p.time * 3.0f + static_cast<float>(i) * 0.37f, 1.0f);
        if (f < 0) f += 1;
        const float x1 = 64 - f * 44, len = 24 + static_cast<float>(i % 3) * 14;
        const auto a = static_cast<uint8_t>(230 * (1 - f));
        pen.Line({x1 - len, b.y + ys[i]}, {x1, b.y + ys[i]}, 5, Color(255, 170, 40, static_cast<uint8_t>(a / 2)));
        pen.Line({x1 - len, b.y + ys[i]}, {x1, b.y + ys[i]}, 2.5f, Color(255, 250, 220, a));
    }
    // Twinkling sparkles: four-point stars drawn as fans from their centres.
    const Vec2 spots[] = {{b.x - 40, b.y - 58}, {b.x + 30, b.y - 66}, {b.x - 70, b.y + 10}};
    for (int i = 0; i < 3; ++i) {
        const float tw = 0.5f + 0.5f * std::sin(p.time * 9 + static_cast<float>(i) * 2.1f);
        const float r = 3 + 5 * tw, q = r * 0.3f;
        const Vec2 c = spots[i];
        pen.Polygon({c,
                     {c.x, c.y - r},
                     {c.x + q, c.y - q},
                     {c.x + r, c.y},
                     {c.x + q, c.y + q},
                     {c.x, c.y + r},
                     {c.x - q, c.y + q},
                     {c.x - r, c.y},
                     {c.x - q, c.y - q},
                     {c.x, c.y - r}},
                    Color(255, 255, 236, 230));
    }
}

}  // namespace

bool CatView::AddDefaultSkins(Skeleton& skeleton, std::string* error) {
    std::string why;
    const CatArt& shared = CatArt::Shared(&why);
    if (error) *error = why;
    for (const SkeletonSkin& s : shared.skins) skeleton.AddSkin(s);
    return why.empty();
}

namespace {
// Each state starts its clip on the skeleton; a cat in a custom outfit ("IsHaveCustom", set by
// the cat) has clips of its own for all but the jump.
void AddCatStates(Animator& a) {
    struct State {
        const char* name;
        const char* clip;
        bool loop;
        const char* floatName;  // null: the same clip in every outfit
        float value;
    };
    const State states[] = {
        {"Idle1", "idle", true, "IdleTime", 0},  // idle time counts from the state's start
        {"Walk", "walk", true, "BlendRun", 0.5f},
        {"Run", "run", true, "IdleTime", 0},
        {"Jump", "jump", false, nullptr, 0},
        {"Win", "win", true, "IdleTime", 0},
    };
    for (const State& s : states) {
        a.AddState(s.name);
        if (!s.floatName) {
            auto* b = a.AddBehaviour<BaseFMS>(s.name);
            b->animationClip = s.clip;
            b->loop = s.loop;
            continue;
        }
        auto* b = a.AddBehaviour<BaseFMSEvent>(s.name);
        b->animationClip1 = s.clip;
        b->animationClip2 = std::string(s.clip) + "-custom";
        b->loop = s.loop;
        b->floatName = s.floatName;
        b->valueSet = s.value;
    }
    // The walk-in and a jump hand over to the run by themselves.
    a.AddExitTransition("Walk", "Run", 1.5f);
    a.AddExitTransition("Jump", "Run", CatView::kJumpSeconds);
    a.defaultState = "Idle1";
}
}  // namespace

CatBody AddCatBody(SceneObject& o) {
    CatBody body;
    body.skeleton = o.AddComponent<SkeletonAnimation>();
    CatView::AddDefaultSkins(body.skeleton->skeleton);
    body.skeleton->skeleton.SetAnimation("run", true);
    body.animator = o.AddComponent<Animator>();
    AddCatStates(*body.animator);
    o.AddComponent<CatView>();
    return body;
}

SkeletonGraphic* AddCatPicture(SceneObject& o, int catIndex) {
    auto* skel = o.AddComponent<SkeletonGraphic>();
    CatView::AddDefaultSkins(skel->skeleton);
    skel->skeleton.SetSkin(CatView::DefaultSkinNames(catIndex));
    auto* a = o.AddComponent<Animator>();
    a->AddState("Idle1");
    a->AddBehaviour<BaseUI_FMS>("Idle1")->animationClip = "run";
    a->defaultState = "Idle1";  // entered each time the window shows the picture
    o.AddComponent<CatView>();
    return skel;
}

std::vector<std::string> CatView::DefaultSkinNames(int catIndex) {
    return {catIndex == 1 ? "skin/harle" : "skin/blossom"};
}

void CatView::Draw(DrawList& out, const RectF& rect, float alpha) {
    const SkeletonAnimation* anim = gameObject().GetComponent<SkeletonAnimation>();
    if (!anim) return;
    std::string why;
    const CatArt& a = CatArt::Shared(&why);
    if (!why.empty() && !reported_) {
        reported_ = true;
        LogError("the cat cannot be drawn: " + why);
    }
    const Skeleton& sk = anim->skeleton;
    bool anything = false;
    for (const auto& [slot, attachment] : sk.Attachments()) anything = anything || !attachment.empty();
    if (!anything) return;  // nothing worn, not even a shadow
    VectorPen pen(out, rect, a.designW, a.designH, alpha, VectorPen::Fit::BottomCenter);
    if (!pen.Visible()) return;

    Pose p;
    p.time = sk.TrackTime();
    p.phase = std::fmod(p.time * kStridesPerSecond, 1.0f) * kTau;
    bool superRun = false;
    if (const Animator* an = gameObject().GetComponent<Animator>()) {
        p.run = Clamp01(an->GetFloat("BlendRun"));
        superRun = an->GetBool("SuperRun");
        if (an->CurrentState() == "Jump" && an->StateTime() < kJumpSeconds) {
            const float t = Clamp01(an->StateTime() / kJumpSeconds);
            p.lift = 36 * std::sin(kPi * t);
            p.tuck = std::sin(kPi * t);
        }
    }
    p.breathe = (1 - p.run) * 1.5f * std::sin(p.time * kTau * 0.5f);
    p.rise = p.lift + p.run * 5 * std::abs(std::sin(p.phase));
    p.body = Vec2{112, 118 - p.rise - p.breathe * 0.5f};

    if (superRun) DrawSpeedAura(pen, p);
    // Ground shadow shrinks as the cat leaves the ground.
    const float shadow = 1 - std::min(p.rise, 40.0f) / 80;
    pen.Ellipse(114, 194, 84 * shadow, 5 * shadow, Color(40, 24, 20, 50));

    std::vector<BoneState> bones;
    bones.reserve(a.bones.size());
    for (const CatBone& b : a.bones) bones.push_back(Move(b, p, bones, a));
    const float scale = pen.Len(1);
    std::string name;
    for (const CatPiece& piece : a.pieces) {
        const std::string attachment = sk.AttachmentAt(piece.slot);
        if (attachment.empty()) continue;
        if (!piece.hiddenBy.empty() && !sk.AttachmentAt(piece.hiddenBy).empty()) continue;
        const CatBone* bone = nullptr;
        size_t index = 0;
        for (; index < a.bones.size(); ++index)
            if (a.bones[index].name == piece.bone) {
                bone = &a.bones[index];
                break;
            }
        if (!bone) continue;
        const BoneState& state = bones[index];
        const Vec2 shift = state.joint - bone->joint;
        const Vec2 corner = pen.P(piece.box.x + shift.x, piece.box.y + shift.y);
        const RectF box{corner.x, corner.y, piece.box.w * scale, piece.box.h * scale};
        name.assign("cat/").append(piece.folder).append("/").append(attachment);
        if (state.angle == 0) out.Art(box, name, pen.Fade(piece.tint));
        else out.Art(box, name, pen.Fade(piece.tint), state.angle, pen.P(state.joint));
    }
}

}  // namespace zt
