#pragma once
// Skeleton stand-in: skins made of named attachments per slot, composed into one look,
// and one animation track whose time advances by the time scale.
#include <map>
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

    void SetAnimation(const std::string& name, bool loop);
    const std::string& Animation() const { return animation_; }
    bool Looping() const { return loop_; }
    void Update(float dt) { trackTime_ += dt * timeScale; }
    float TrackTime() const { return trackTime_; }
    float timeScale = 1;

private:
    std::map<std::string, SkeletonSkin> skins_;
    std::vector<std::string> composedNames_;
    std::map<std::string, std::string> composed_;
    std::map<std::string, std::string> pose_;
    std::string animation_;
    bool loop_ = true;
    float trackTime_ = 0;
};

}  // namespace zt
