/*
 * Keeps a character's look and its animation clocks. Skins go through two stages: composed_ holds
 * the attachments chosen per slot, and pose_ holds what the slots show. SetSkin updates both at
 * once, while SetActiveSkin changes only the first until SetSlotsToSetupPose copies it over.
 * Animation runs separately on numbered tracks, and the Skeleton methods for a single animation
 * are shorthands for track 0.
 */
#include "platform/skeleton/Skeleton.hpp"

namespace zt {

// A skin already stored under the same name is replaced.
void Skeleton::AddSkin(SkeletonSkin skin) {
    std::string name = skin.name;
    skins_[name] = std::move(skin);
}

bool Skeleton::SetSkin(const std::vector<std::string>& skinNames) {
    bool allFound = true;
    composed_.clear();
    composedNames_.clear();
    for (const auto& n : skinNames) {
        auto it = skins_.find(n);
        if (it == skins_.end()) {
            allFound = false;
            continue;
        }
        composedNames_.push_back(n);
        for (const auto& a : it->second.attachments) composed_[a.slot] = a.attachment;
    }
    // The pose follows at once, even when names were missing: with only unknown names, or an empty
    // list, every slot ends up empty.
    pose_ = composed_;
    return allFound;
}

void SkeletonSkin::AddSkin(const SkeletonSkin& other) {
    for (const auto& a : other.attachments) {
        bool replaced = false;
        for (auto& mine : attachments) {
            if (mine.slot == a.slot) {
                mine.attachment = a.attachment;
                replaced = true;
                break;
            }
        }
        if (!replaced) attachments.push_back(a);
    }
}

std::string SkeletonSkin::AttachmentFor(const std::string& slot) const {
    for (const auto& a : attachments)
        if (a.slot == slot) return a.attachment;
    return {};
}

// The pointer leads into the skeleton's own map, so it must not outlive the skeleton; adding other
// skins leaves it valid.
const SkeletonSkin* Skeleton::FindSkin(const std::string& name) const {
    auto it = skins_.find(name);
    return it == skins_.end() ? nullptr : &it->second;
}

void Skeleton::SetActiveSkin(const SkeletonSkin& skin) {
    composed_.clear();
    composedNames_ = {skin.name};
    for (const auto& a : skin.attachments) composed_[a.slot] = a.attachment;
}

std::string Skeleton::AttachmentAt(const std::string& slot) const {
    auto it = pose_.find(slot);
    return it == pose_.end() ? std::string() : it->second;
}

// Track 0 is there from the start with no animation, so its time runs before anything plays.
AnimationState::AnimationState() : tracks_{std::make_shared<TrackEntry>()} {}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) return nullptr;
    const auto i = static_cast<size_t>(trackIndex);
    // Tracks skipped over are filled with null: starting track 3 when only track 0 exists leaves 1
    // and 2 empty.
    if (i >= tracks_.size()) tracks_.resize(i + 1);
    // A new entry each time, never a reused one, so an entry kept from the earlier animation
    // cannot affect this one.
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = name;
    entry->loop = loop;
    tracks_[i] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)];
}

// Empties the track but keeps its place, so TrackCount stays the same.
void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && static_cast<size_t>(trackIndex) < tracks_.size()) tracks_[static_cast<size_t>(trackIndex)] = nullptr;
}

void AnimationState::Update(float dt) {
    // Time only adds up; a looping entry is not wrapped back to 0 here.
    for (const auto& t : tracks_)
        if (t) t->trackTime += dt * t->timeScale;
}

void Skeleton::SetAnimation(const std::string& name, bool loop) {
    const std::shared_ptr<TrackEntry> current = state_.GetCurrent(0);
    // Safe to call every frame with the same name: only the loop flag changes, and the time runs
    // on.
    if (current && current->animation == name) {
        current->loop = loop;
        return;
    }
    state_.SetAnimation(0, name, loop);
}

const std::string& Skeleton::Animation() const {
    static const std::string kNone;
    // The track still owns the entry after the temporary pointer is gone. Copy the returned name
    // if it is needed after track 0 changes.
    const TrackEntry* t = state_.GetCurrent(0).get();
    return t ? t->animation : kNone;
}

bool Skeleton::Looping() const {
    const std::shared_ptr<TrackEntry> t = state_.GetCurrent(0);
    return !t || t->loop;
}

float Skeleton::TrackTime() const {
    const std::shared_ptr<TrackEntry> t = state_.GetCurrent(0);
    return t ? t->trackTime : 0.0f;
}

}  // namespace zt
