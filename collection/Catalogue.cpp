/*
 * Reads outfit catalogues from JSON and writes them back as JSON text. ParseCatalogue checks a
 * whole document into a local Catalogue; LoadCatalogue hands it one file, and LoadCatalogueFolder
 * does so for the .json files directly in a folder. The Fields readers of one parse share an error
 * string: the first fault fills it, later reads then do nothing, and the parser tests it before
 * handing over the result. Enum values pass through the same name functions in both directions, so
 * reading and writing agree on the words.
 */
#include "collection/Catalogue.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/tables/TableReader.hpp"

namespace zt {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// One fixed slot order serves parsing and writing, so the saved text lists the slots in the same
// sequence each time.
constexpr EquipType kSlots[] = {EquipType::Skin, EquipType::Hood, EquipType::Shirt, EquipType::Mask};

const char* ListKey(EquipType t) {
    switch (t) {
        case EquipType::Skin: return "all_Skin";
        case EquipType::Hood: return "all_Hood";
        case EquipType::Shirt: return "all_Shirt";
        case EquipType::Mask: return "all_Mask";
    }
    return "all_Skin";
}

const char* SetKey(EquipType t) {
    switch (t) {
        case EquipType::Skin: return "skinSet";
        case EquipType::Hood: return "hoodSet";
        case EquipType::Shirt: return "shirtSet";
        case EquipType::Mask: return "maskSet";
    }
    return "skinSet";
}

std::vector<std::string>& SetOf(Catalogue& c, EquipType t) {
    switch (t) {
        case EquipType::Skin: return c.skinSet;
        case EquipType::Hood: return c.hoodSet;
        case EquipType::Shirt: return c.shirtSet;
        case EquipType::Mask: return c.maskSet;
    }
    return c.skinSet;
}

// Reads fields of one JSON object, keeping the first fault with its place.
class Fields {
public:
    // Holds references to the object and the error string, so both must outlive the reader.
    // Sharing the string is how a fault in one record stops the whole parse.
    Fields(const Json& obj, std::string where, std::string& error) : obj_(obj), where_(std::move(where)), error_(error) {}

    // Null means that the key is absent or that an earlier fault stands; the caller then leaves
    // its output alone. A key holding JSON null counts as present, so it fails the type check even
    // when optional.
    const Json* Need(const char* key, bool optional = false) {
        if (!error_.empty()) return nullptr;
        auto it = obj_.find(key);
        if (it == obj_.end()) {
            if (!optional) Fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    void Text(const char* key, std::string& out, bool optional = false) {
        if (const Json* v = Need(key, optional)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(key, "is not a text");
        }
    }
    void Int(const char* key, int32_t& out) {
        if (const Json* v = Need(key)) {
            // The range is tested before the cast, so 3000000000 is refused, not wrapped. 5.0 is
            // refused too, because the library stores it as a floating-point number.
            if (v->is_number_integer() && *v >= std::numeric_limits<int32_t>::min() &&
                *v <= std::numeric_limits<int32_t>::max())
                out = static_cast<int32_t>(v->get<int64_t>());
            else Fail(key, "is not a 32-bit whole number");
        }
    }
    void Float(const char* key, float& out) {
        if (const Json* v = Need(key)) {
            if (!v->is_number()) {
                Fail(key, "is not a number");
                return;
            }
            const double d = v->get<double>();
            // A double beyond the float range, such as 1e39, has to be caught before the cast,
            // whose result would be undefined.
            if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max()) out = static_cast<float>(d);
            else Fail(key, "is out of range");
        }
    }
    // The name is read through Text first; if that recorded a fault, the parse is skipped and the
    // earlier message stays.
    template <typename E>
    void Enum(const char* key, E& out, bool (*parse)(std::string_view, E&)) {
        std::string name;
        Text(key, name);
        if (error_.empty() && !parse(name, out)) Fail(key, "names no known kind: \"" + name + "\"");
    }
    // Keeps the first fault only. A record without a tier gives, for example, cats.json:
    // all_Skin[2]: "tier" is missing.
    void Fail(const std::string& key, const std::string& why) {
        if (error_.empty()) error_ = where_ + ": \"" + key + "\" " + why;
    }

private:
    const Json& obj_;
    std::string where_;
    std::string& error_;
};

// The shortest text that reads back as the same float, as a JSON number: 0.1f is written
// 0.1, not 0.10000000149011612.
double Shortest(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    // Reading the short digits as a double, instead of widening the float, is what drops the long
    // tail.
    std::from_chars(buf, r.ptr, d);
    return d;
}

}  // namespace

// Tries the values 0 to 6 by name, so a buff numbered above 6 would not be found until the bound
// is raised. On failure the output keeps its value.
bool ParseBuffType(std::string_view s, BuffType& out) {
    for (int i = 0; i <= 6; ++i) {
        const auto t = static_cast<BuffType>(i);
        if (s == BuffTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

bool ParseEquipType(std::string_view s, EquipType& out) {
    for (EquipType t : kSlots) {
        if (s == EquipTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

const char* UnlockTypeName(UnlockType t) {
    switch (t) {
        case UnlockType::GoldCoin: return "GoldCoin";
        case UnlockType::Diamond: return "Diamond";
        case UnlockType::Ads: return "Ads";
        case UnlockType::Condition: return "Condition";
    }
    return "GoldCoin";
}

// Works as ParseBuffType does, over the values 0 to 3.
bool ParseUnlockType(std::string_view s, UnlockType& out) {
    for (int i = 0; i <= 3; ++i) {
        const auto t = static_cast<UnlockType>(i);
        if (s == UnlockTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

std::vector<EquipmentInformation>& SlotList(EquipmentGroup& g, EquipType type) {
    switch (type) {
        case EquipType::Skin: return g.all_Skin;
        case EquipType::Hood: return g.all_Hood;
        case EquipType::Shirt: return g.all_Shirt;
        case EquipType::Mask: return g.all_Mask;
    }
    return g.all_Skin;
}

const std::vector<EquipmentInformation>& SlotList(const EquipmentGroup& g, EquipType type) {
    // The cast lets both overloads share one switch; nothing is written through it, and the result
    // is const again.
    return SlotList(const_cast<EquipmentGroup&>(g), type);
}

const std::vector<std::string>& SlotSet(const Catalogue& c, EquipType type) {
    return SetOf(const_cast<Catalogue&>(c), type);
}

bool ParseCatalogue(const std::string& source, std::string_view text, Catalogue& out, std::string* error) {
    // The last two arguments mean no callback and no exceptions: bad text yields a discarded
    // value, tested below.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (doc.is_discarded()) return fail(source + ": not valid JSON");
    if (!doc.is_object()) return fail(source + ": the catalogue is not a JSON object");
    Catalogue c;
    std::string err;
    Fields top(doc, source, err);
    top.Text("CharName", c.CharName);
    if (err.empty() && c.CharName.empty()) top.Fail("CharName", "is empty");
    for (EquipType slot : kSlots) {
        if (const Json* set = top.Need(SetKey(slot))) {
            if (!set->is_array()) top.Fail(SetKey(slot), "is not a list");
            // Testing err here ends the loop at the first bad entry, and also keeps it from
            // starting when the set is not a list.
            for (size_t i = 0; err.empty() && i < set->size(); ++i) {
                if (!(*set)[i].is_string()) top.Fail(std::string(SetKey(slot)) + "[" + std::to_string(i) + "]", "is not a text");
                else SetOf(c, slot).push_back((*set)[i].get<std::string>());
            }
        }
        const Json* list = top.Need(ListKey(slot));
        if (!list) continue;
        if (!list->is_array()) {
            top.Fail(ListKey(slot), "is not a list");
            continue;
        }
        for (size_t i = 0; err.empty() && i < list->size(); ++i) {
            const Json& r = (*list)[i];
            const std::string where = source + ": " + ListKey(slot) + "[" + std::to_string(i) + "]";
            if (!r.is_object()) {
                // Written directly, since this record has no Fields reader yet; the loop condition
                // has just shown err to be empty.
                err = where + " is not an object";
                break;
            }
            EquipmentInformation e;
            Fields f(r, where, err);
            f.Text("nameId", e.nameId);
            f.Enum("type", e.type, ParseEquipType);
            f.Int("tier", e.tier);
            f.Text("icon", e.icon);
            f.Enum("buff", e.buff, ParseBuffType);
            f.Float("value", e.value);
            f.Enum("unlock", e.unlock, ParseUnlockType);
            // CatalogueText leaves these two out when they are empty, so their absence must be
            // accepted here.
            f.Text("prefUnlock", e.prefUnlock, true);
            f.Text("descriptCondition", e.descriptCondition, true);
            f.Float("valueUnlock", e.valueUnlock);
            f.Int("upgradeCost", e.upgradeCost);
            f.Float("upgradeBonusValue", e.upgradeBonusValue);
            if (err.empty() && e.nameId.empty()) f.Fail("nameId", "is empty");
            // A faulty record is still appended, but err then ends the loop and the whole local
            // catalogue is dropped.
            SlotList(c.equipment, slot).push_back(std::move(e));
        }
    }
    if (!err.empty()) return fail(err);
    out = std::move(c);
    return true;
}

bool LoadCatalogue(const std::string& path, Catalogue& out, std::string* error) {
    std::string text;
    return TableReader::ReadFile(path, text, error) && ParseCatalogue(path, text, out, error);
}

bool LoadCatalogueFolder(const std::string& dir, std::vector<Catalogue>& out, std::string* error) {
    std::error_code ec;
    std::vector<std::string> paths;
    // With ec passed, a folder that cannot be opened gives an empty loop instead of an exception,
    // and the test after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") paths.push_back(entry.path().string());
    if (ec) {
        if (error) *error = "cannot read the folder " + dir + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the order of the catalogues repeatable.
    std::sort(paths.begin(), paths.end());
    std::vector<Catalogue> all;
    for (const auto& p : paths) {
        Catalogue c;
        // One bad file fails the whole folder, and the caller's list keeps its former content.
        if (!LoadCatalogue(p, c, error)) return false;
        all.push_back(std::move(c));
    }
    out = std::move(all);
    return true;
}

// Strings must be valid UTF-8, because dump throws on anything else.
std::string CatalogueText(const Catalogue& c) {
    // One record a line, so a designer's edit shows as one changed line.
    std::string out = "{\n  \"CharName\": " + OrderedJson(c.CharName).dump();
    for (EquipType slot : kSlots) out += ",\n  \"" + std::string(SetKey(slot)) + "\": " + OrderedJson(SlotSet(c, slot)).dump();
    for (EquipType slot : kSlots) {
        out += ",\n  \"" + std::string(ListKey(slot)) + "\": [";
        const auto& list = SlotList(c.equipment, slot);
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            // The ordered type keeps the keys in the order they are set; the plain one would sort
            // them by name.
            OrderedJson r;
            r["nameId"] = e.nameId;
            r["type"] = EquipTypeName(e.type);
            r["tier"] = e.tier;
            r["icon"] = e.icon;
            r["buff"] = BuffTypeName(e.buff);
            r["value"] = Shortest(e.value);
            r["unlock"] = UnlockTypeName(e.unlock);
            if (!e.prefUnlock.empty()) r["prefUnlock"] = e.prefUnlock;
            if (!e.descriptCondition.empty()) r["descriptCondition"] = e.descriptCondition;
            r["valueUnlock"] = Shortest(e.valueUnlock);
            r["upgradeCost"] = e.upgradeCost;
            r["upgradeBonusValue"] = Shortest(e.upgradeBonusValue);
            // The comma goes in front of each record but the first, so none trails the last one,
            // which JSON forbids.
            out += (i ? ",\n    " : "\n    ") + r.dump();
        }
        // An empty list closes on its own line as [].
        out += list.empty() ? "]" : "\n  ]";
    }
    return out + "\n}\n";
}

}  // namespace zt
