#include "platform/skeleton/Skeleton.hpp"

namespace zt {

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

void Skeleton::SetAnimation(const std::string& name, bool loop) {
    if (name != animation_) trackTime_ = 0;
    animation_ = name;
    loop_ = loop;
}

}  // namespace zt
