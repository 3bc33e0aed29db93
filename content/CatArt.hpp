#pragma once
// The cat as data: the skeleton's bones and the pieces placed on them
// (content/art/cat/skeleton.json) and the skins that fill its slots
// (content/art/cat/skins/*.json, every file merged in name order).
#include <string>
#include <vector>

#include "platform/engine/DrawList.hpp"
#include "platform/skeleton/Skeleton.hpp"

namespace zt {

struct CatBone {
    enum class Motion { Body, Head, Tail, LegUpper, LegLower };
    std::string name;
    Motion motion = Motion::Body;
    Vec2 joint;          // design px, where it turns in the authored pose
    std::string parent;  // a lower leg hangs from its upper leg's knee
    float phase = 0;     // legs: radians ahead in the stride
    bool front = false;  // legs: a fore leg folds its paw back, a hind leg bends at the hock
};

struct CatPiece {
    std::string slot;      // the skin slot whose attachment it shows
    std::string folder;    // cat/<folder>/<attachment>.svg; the slot's name unless set
    std::string bone;
    RectF box;             // design px in the authored pose
    Color tint;            // multiplies the picture (far legs are darker)
    std::string hiddenBy;  // a slot that, when filled, hides this piece
};

struct CatArt {
    float designW = 240, designH = 200;
    std::vector<CatBone> bones;    // parents before children
    std::vector<CatPiece> pieces;  // in draw order, back to front
    std::vector<SkeletonSkin> skins;

    const CatBone* Bone(const std::string& name) const;

    // An installed game's own art, else $ZOOMTAIL_ART_DIR, else the source tree's content/art.
    static std::string DefaultArtDir();
    // The skeleton file and the skins folder under `artDir`; false with a message naming the
    // file on any fault.
    static bool Load(const std::string& artDir, CatArt* out, std::string* error);
    static bool LoadSkeleton(const std::string& file, CatArt* out, std::string* error);
    // A skin name defined in two files is an error naming both.
    static bool LoadSkins(const std::string& folder, std::vector<SkeletonSkin>* out, std::string* error);
    // Loaded once from DefaultArtDir(); on a fault it is empty and `error` says why.
    static const CatArt& Shared(std::string* error = nullptr);
};

}  // namespace zt
