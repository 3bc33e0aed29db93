/*
 * Turns each rival profile into a template whose build step makes a cat body, dresses it and gives
 * it its running stats, then puts those templates into the stages. The name on a stage's current
 * rival template is the key for the match, so it must be set before AttachRivalTemplates runs.
 */
#include "content/RivalTemplates.hpp"

#include "challenges/RivalControl.hpp"
#include "collection/RivalSkin.hpp"
#include "content/CatView.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace zt {

Template MakeRivalTemplate(const RivalProfile& rival) {
    // The profile is captured by value, so the template still works after the list it came from is
    // gone.
    return Template{rival.name, [rival](SceneObject& o) {
                        o.rect = {0, 0, CatView::kDesignW, CatView::kDesignH};
                        const CatBody body = AddCatBody(o);
                        SkeletonAnimation* skel = body.skeleton;
                        Animator* anim = body.animator;
                        auto* look = o.AddComponent<RivalSkin>();
                        look->skeletonGraphic = skel;
                        look->nameSkin = rival.nameSkin;
                        look->nameHood = rival.nameHood;
                        look->nameShirt = rival.nameShirt;
                        look->nameMask = rival.nameMask;
                        auto* run = o.AddComponent<RivalControl>();
                        run->animator = anim;
                        run->acceleration = rival.acceleration;
                        run->maxSpeed = rival.maxSpeed;
                        run->critRate = rival.critRate;
                        run->animAcceleration = rival.animAcceleration;
                        run->holdLength = rival.holdLength;
                    }};
}

void AttachRivalTemplates(ChallengeStages& stages, const std::vector<RivalProfile>& rivals,
                          std::vector<Template>* all) {
    std::vector<Template> made;
    for (const RivalProfile& r : rivals) made.push_back(MakeRivalTemplate(r));
    // A stage whose rival name matches no profile keeps the template it had. If two profiles share
    // a name, the later one wins.
    auto attach = [&](TimeRunningLevel& s) {
        for (const Template& t : made)
            if (t.name == s.rival.name) s.rival = t;
    };
    for (auto* list : {&stages.timeLevels, &stages.rivalLevels, &stages.durableLevels, &stages.hurdleLevels})
        for (TimeRunningLevel& s : *list) attach(s);
    attach(stages.rivalLevelAlter);
    // This comes last because the move empties the vector attach reads; the stages hold their own
    // copies by then.
    if (all) *all = std::move(made);
}

}  // namespace zt
