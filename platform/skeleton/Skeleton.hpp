#pragma once
// Skeleton stand-in: skins made of named attachments per slot, composed into one look,
// and an animation state of numbered tracks. Each track's time advances by its entry's own
// time scale times the skeleton's, which the runner sets every frame from its speed.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt {

struct SkinAttachment {
    std::string slot;
    std::string attachment;
};

struct SkeletonSkin {
    std::string name;
    std::vector<SkinAttachment> attachments;

    // Copies every attachment of `other`; one already present for the same slot is replaced.
    void AddSkin(const SkeletonSkin& other);
    void Clear() { attachments.clear(); }
    // The attachment this skin puts on a slot, or "" when it puts none.
    std::string AttachmentFor(const std::string& slot) const;
};

// One animation playing on a track. Whoever started it may keep it and change its time
// scale; once the track plays something else, the kept entry no longer moves.
struct TrackEntry {
    std::string animation;
    bool loop = true;
    float trackTime = 0;
    float timeScale = 1;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;
    AnimationState();
    // Replaces whatever plays on the track with `name` from its start. Null for a track
    // number below 0 or from kMaxTracks on.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const std::string& name, bool loop);
    // What plays on the track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    int TrackCount() const { return static_cast<int>(tracks_.size()); }
    void Update(float dt);

private:
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

class Skeleton {
public:
    void AddSkin(SkeletonSkin skin);
    bool HasSkin(const std::string& name) const { return skins_.count(name) > 0; }
    // A skin of the skeleton's data by name, or null.
    const SkeletonSkin* FindSkin(const std::string& name) const;
    // Composes the named skins in order; a later skin's attachment replaces an earlier one in
    // the same slot. Unknown names are skipped and reported through the return value.
    bool SetSkin(const std::vector<std::string>& skinNames);
    const std::vector<std::string>& SkinNames() const { return composedNames_; }
    // Makes a skin built at run time (not one of the data's) the active one. The slots keep
    // what they show until SetSlotsToSetupPose.
    void SetActiveSkin(const SkeletonSkin& skin);
    void SetSlotsToSetupPose() { pose_ = composed_; }
    // The attachment shown in a slot, or "" when the slot is empty.
    std::string AttachmentAt(const std::string& slot) const;
    const std::map<std::string, std::string>& Attachments() const { return pose_; }

    // Track 0, for code that plays one animation: the same name again keeps its time.
    void SetAnimation(const std::string& name, bool loop);
    const std::string& Animation() const;
    bool Looping() const;
    float TrackTime() const;

    AnimationState& State() { return state_; }
    const AnimationState& State() const { return state_; }
    void Update(float dt) { state_.Update(dt * timeScale); }
    float timeScale = 1;  // over every track

private:
    std::map<std::string, SkeletonSkin> skins_;
    std::vector<std::string> composedNames_;
    std::map<std::string, std::string> composed_;
    std::map<std::string, std::string> pose_;
    AnimationState state_;
};

}  // namespace zt
