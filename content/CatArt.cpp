/*
 * Reads the cat's skeleton and skins from JSON and validates them. Load runs LoadSkeleton and then
 * LoadSkins on a local CatArt; each step builds its result aside and hands it over only at the
 * end, so a fault leaves the caller's data as it was. Shared does this once and keeps either the
 * whole art or an empty one with the message.
 */
#include "content/CatArt.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/device/ContentFolders.hpp"

namespace zt {
namespace {

using nlohmann::json;

// A parse error becomes a false return with the file's name in the message, not an exception.
bool ReadJson(const std::string& file, json* out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        *out = json::parse(text.str());
    } catch (const json::exception& e) {
        if (error) *error = file + ": " + e.what();
        return false;
    }
    return true;
}

// Accepts only an array of exactly `n` numbers. `out` can be partly written on failure, as [1,
// "a"] stores the 1 first, so use it only after a true return.
bool Numbers(const json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

bool MotionFor(const std::string& name, CatBone::Motion* m) {
    static const std::pair<const char*, CatBone::Motion> kMotions[] = {
        {"body", CatBone::Motion::Body},          {"head", CatBone::Motion::Head},
        {"tail", CatBone::Motion::Tail},          {"leg-upper", CatBone::Motion::LegUpper},
        {"leg-lower", CatBone::Motion::LegLower},
    };
    for (const auto& [n, v] : kMotions)
        if (name == n) {
            *m = v;
            return true;
        }
    return false;
}

}  // namespace

// Null when no bone has the name. LoadSkeleton calls this on its half-built list, where it finds
// only the bones read so far. The pointer goes stale once `bones` grows.
const CatBone* CatArt::Bone(const std::string& name) const {
    for (const CatBone& b : bones)
        if (b.name == name) return &b;
    return nullptr;
}

std::string CatArt::DefaultArtDir() {
    return ContentFolder("art", "ZOOMTAIL_ART_DIR");
}

bool CatArt::LoadSkeleton(const std::string& file, CatArt* out, std::string* error) {
    json doc;
    if (!ReadJson(file, &doc, error)) return false;
    auto fail = [&](const std::string& why) {
        if (error) *error = file + ": " + why;
        return false;
    };
    if (!doc.is_object()) return fail("expected an object");
    float design[2] = {0, 0};
    // A missing "design" arrives as a null value, which Numbers refuses, so absent and malformed
    // entries share one message.
    if (!Numbers(doc.value("design", json()), 2, design) || design[0] <= 0 || design[1] <= 0)
        return fail("\"design\" must be [width, height]");
    CatArt art;
    art.designW = design[0];
    art.designH = design[1];
    // value() returns a copy; binding it to a const reference keeps that copy alive for the loop.
    const json& bones = doc.value("bones", json());
    if (!bones.is_array()) return fail("\"bones\" must be a list");
    for (const json& b : bones) {
        if (!b.is_object()) return fail("a bone must be an object");
        CatBone bone;
        bone.name = b.value("name", "");
        if (bone.name.empty()) return fail("a bone needs a name");
        if (art.Bone(bone.name)) return fail("bone \"" + bone.name + "\" is defined twice");
        if (!MotionFor(b.value("motion", ""), &bone.motion))
            return fail("bone \"" + bone.name + "\": unknown motion \"" + b.value("motion", "") + "\"");
        float joint[2];
        if (!Numbers(b.value("joint", json()), 2, joint)) return fail("bone \"" + bone.name + "\" needs a joint [x, y]");
        bone.joint = {joint[0], joint[1]};
        bone.parent = b.value("parent", "");
        // Only bones already read can be found, which rules out cycles and a bone that is its own
        // parent. CatView poses bones in list order and takes a lower leg's knee from the upper
        // leg it has already posed.
        if (!bone.parent.empty() && !art.Bone(bone.parent))
            return fail("bone \"" + bone.name + "\": parent \"" + bone.parent + "\" must come before it");
        if (bone.motion == CatBone::Motion::LegLower && bone.parent.empty())
            return fail("bone \"" + bone.name + "\": a lower leg needs its upper leg as parent");
        const json& phase = b.value("phase", json(0));
        if (!phase.is_number()) return fail("bone \"" + bone.name + "\": phase must be a number");
        bone.phase = phase.get<float>();
        bone.front = b.value("front", false);
        art.bones.push_back(std::move(bone));
    }
    const json& pieces = doc.value("pieces", json());
    if (!pieces.is_array()) return fail("\"pieces\" must be a list");
    for (const json& p : pieces) {
        if (!p.is_object()) return fail("a piece must be an object");
        CatPiece piece;
        piece.slot = p.value("slot", "");
        if (piece.slot.empty()) return fail("a piece needs a slot");
        piece.folder = p.value("folder", piece.slot);
        piece.bone = p.value("bone", "");
        const std::string what = "piece " + piece.folder;
        // The bones are complete by now, so pieces may name them in any order. A piece without a
        // bone fails here too, since no bone has an empty name.
        if (!art.Bone(piece.bone)) return fail(what + ": unknown bone \"" + piece.bone + "\"");
        float box[4];
        if (!Numbers(p.value("box", json()), 4, box) || box[2] <= 0 || box[3] <= 0)
            return fail(what + " needs a box [x, y, width, height]");
        piece.box = {box[0], box[1], box[2], box[3]};
        if (p.contains("tint")) {
            float t[3];
            if (!Numbers(p["tint"], 3, t)) return fail(what + ": tint must be [r, g, b]");
            // Clamped before the cast, because converting a float outside the range of uint8_t is
            // undefined: 300 becomes 255 and -5 becomes 0.
            auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)); };
            piece.tint = Color(ch(t[0]), ch(t[1]), ch(t[2]));
        }
        piece.hiddenBy = p.value("hiddenBy", "");
        art.pieces.push_back(std::move(piece));
    }
    // The move below replaces the whole object, skins included. Taking over the caller's skins
    // first means that loading a skeleton alone keeps the ones already there.
    art.skins = std::move(out->skins);
    *out = std::move(art);
    return true;
}

bool CatArt::LoadSkins(const std::string& folder, std::vector<SkeletonSkin>* out, std::string* error) {
    namespace fs = std::filesystem;
    // With an error code the directory iterator does not throw on a missing or unreadable folder;
    // the loop ends and the test after it reports the fault.
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) {
        if (error) *error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes the order of the merged skins, and which file
    // a duplicate error names as the first.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> definedIn;
    std::vector<SkeletonSkin> skins;
    for (const std::string& file : files) {
        json doc;
        if (!ReadJson(file, &doc, error)) return false;
        auto fail = [&](const std::string& why) {
            if (error) *error = file + ": " + why;
            return false;
        };
        if (!doc.is_object() || !doc.contains("skins") || !doc["skins"].is_object())
            return fail("expected {\"skins\": {name: {slot: attachment}}}");
        for (const auto& [name, slots] : doc["skins"].items()) {
            // emplace leaves an existing entry alone, so `at->second` is still the file that
            // defined the name first.
            if (auto [at, fresh] = definedIn.emplace(name, file); !fresh)
                return fail("skin \"" + name + "\" is already defined in " + at->second);
            if (!slots.is_object()) return fail("skin \"" + name + "\" must map slots to attachments");
            SkeletonSkin skin{name, {}};
            for (const auto& [slot, attachment] : slots.items()) {
                // An empty string passes; CatView draws nothing for a slot whose attachment is
                // empty.
                if (!attachment.is_string())
                    return fail("skin \"" + name + "\": slot \"" + slot + "\" needs an attachment name");
                skin.attachments.push_back({slot, attachment.get<std::string>()});
            }
            skins.push_back(std::move(skin));
        }
    }
    *out = std::move(skins);
    return true;
}

bool CatArt::Load(const std::string& artDir, CatArt* out, std::string* error) {
    CatArt art;
    if (!LoadSkeleton(artDir + "/cat/skeleton.json", &art, error)) return false;
    if (!LoadSkins(artDir + "/cat/skins", &art.skins, error)) return false;
    *out = std::move(art);
    return true;
}

const CatArt& CatArt::Shared(std::string* error) {
    static std::string loadError;
    // Initialised on the first call only, so a failed load is not retried: later calls return the
    // same empty art and message. `loadError` is declared first because the initialiser writes to
    // it.
    static const CatArt art = [] {
        CatArt a;
        if (!Load(DefaultArtDir(), &a, &loadError)) a = CatArt{};
        return a;
    }();
    // Written on success as well, where it clears the caller's string; AddDefaultSkins reads an
    // empty message as success.
    if (error) *error = loadError;
    return art;
}

}  // namespace zt
