/*
 * Turns JSON layout files into checked node trees, and those trees into scene objects. LayoutSet
 * reads the style table first and then each layout, whose labels keep pointers into that table. A
 * LayoutBuild makes the objects from one tree and queues the buttons that have bindings; the
 * caller then wires paths and adds controllers, and Finish binds the queue. Faults in files are
 * returned as text at loading, while faults between a layout and its code are collected during the
 * build and thrown together by Finish.
 */
#include "content/Layout.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/LayoutSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {
namespace {
using Json = nlohmann::json;

// Accepts names such as "Open_2" but not "2Open" or an empty text. The cast to unsigned char is
// needed because isalnum is undefined for negative char values.
bool Identifier(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return !std::isdigit(static_cast<unsigned char>(s[0]));
}

// Binary mode keeps the bytes as they are on disk. When the file can't be opened, `out` keeps its
// old content.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

struct KindName {
    const char* name;
    NodeKind kind;
};
// The spellings a layout may use for "kind", matched exactly. A new NodeKind needs a row here and
// a place in the predicates below, or its nodes are refused or get no components.
constexpr KindName kKinds[] = {
    {"group", NodeKind::Group}, {"panel", NodeKind::Panel},       {"decor", NodeKind::Decor},
    {"button", NodeKind::Button}, {"backdrop", NodeKind::Backdrop}, {"text", NodeKind::Text},
    {"termLabel", NodeKind::TermLabel},
};

// These predicates serve twice: NodeParser uses them to decide which fields a node may have, and
// LayoutBuild::Make to decide which components it gets. Changing one changes both the file format
// and the built objects.
bool IsShape(NodeKind k) {
    return k == NodeKind::Panel || k == NodeKind::Decor || k == NodeKind::Button || k == NodeKind::Backdrop;
}
bool IsLabel(NodeKind k) { return k == NodeKind::Text || k == NodeKind::TermLabel; }
// Each pressable kind is also a shape, so Make gives a button its Image before the Button.
bool IsPressable(NodeKind k) { return k == NodeKind::Button || k == NodeKind::Backdrop; }

// Checks one JSON tree and copies it into LayoutNodes. The style table is held by reference and
// labels point into it, so it must outlive both the parser and the nodes.
class NodeParser {
public:
    explicit NodeParser(const TextStyles& styles) : styles_(styles) {}

    // Recursive: each child is parsed with its parent's path as prefix, so a fault deep down is
    // reported as "window/Tabs/Label: ...". It stops at the first fault and may leave `out` half
    // filled; callers use the node only on true. `out` should be fresh, since optional fields that
    // are absent keep their defaults.
    bool Parse(const Json& j, const std::string& parentPath, LayoutNode& out, std::string* error) {
        if (!j.is_object()) return Fail(parentPath, "a node is not an object", error);
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            return Fail(parentPath, "a node has no name", error);
        out.name = name->get<std::string>();
        // The slash separates path segments in FindNode, so a name containing one could not be
        // reached. Reading the first character is fine because empty names were refused above.
        if (out.name.find('/') != std::string::npos || out.name[0] == '#')
            return Fail(parentPath, "node name \"" + out.name + "\" cannot be part of a path", error);
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;

        static const std::set<std::string, std::less<>> kKeys = {"name", "kind",  "rect", "active", "color",
                                                                 "radius", "shape", "art", "style", "text", "term",
                                                                 "bind",   "actOnPress", "children"};
        // Refusing unknown keys catches a misspelt optional field, which would otherwise silently
        // leave its default in place. A new field must be added to kKeys as well as read below.
        for (const auto& [key, value] : j.items())
            if (!kKeys.count(key)) return Fail(path, "unknown field \"" + key + "\"", error);

        const std::string kind = j.value("kind", "");
        bool known = false;
        for (const KindName& k : kKinds)
            if (kind == k.name) {
                out.kind = k.kind;
                known = true;
            }
        if (!known) return Fail(path, "unknown kind \"" + kind + "\"", error);

        if (auto r = j.find("rect"); r != j.end()) {
            if (!r->is_array() || r->size() != 4) return Fail(path, "rect is not [x, y, w, h]", error);
            float v[4];
            for (std::size_t i = 0; i < 4; ++i) {
                if (!(*r)[i].is_number()) return Fail(path, "rect is not [x, y, w, h]", error);
                v[i] = (*r)[i].get<float>();
            }
            if (v[2] < 0 || v[3] < 0) return Fail(path, "rect has a negative size", error);
            out.rect = {v[0], v[1], v[2], v[3]};
        }
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) return Fail(path, "active is not true or false", error);
            out.active = a->get<bool>();
        }

        const bool shape = IsShape(out.kind), label = IsLabel(out.kind);
        // True when the field is allowed for this kind or simply absent, so only a field that is
        // present on the wrong kind is a fault.
        auto onlyFor = [&](const char* key, bool allowed) { return allowed || !j.contains(key); };
        if (!onlyFor("color", shape) || !onlyFor("radius", shape) || !onlyFor("shape", shape) ||
            !onlyFor("art", shape))
            return Fail(path, "color, radius, shape and art belong to panel, decor, button or backdrop nodes", error);
        if (!onlyFor("style", label) || !onlyFor("text", out.kind == NodeKind::Text) ||
            !onlyFor("term", out.kind == NodeKind::TermLabel))
            return Fail(path, "style, text and term belong to text or termLabel nodes", error);
        if (!onlyFor("bind", IsPressable(out.kind)) || !onlyFor("actOnPress", IsPressable(out.kind)))
            return Fail(path, "bind and actOnPress belong to button or backdrop nodes", error);

        // A shape without a colour gets "#00000000", which is fully transparent. It can still take
        // presses, because Make decides that by kind and not by colour.
        if (shape) {
            const std::string color = j.value("color", "#00000000");
            if (!styles_.ParseColor(color, out.color)) return Fail(path, "unknown colour \"" + color + "\"", error);
            if (auto r = j.find("radius"); r != j.end()) {
                if (!r->is_number() || r->get<float>() < 0) return Fail(path, "radius is not a size", error);
                out.radius = r->get<float>();
            }
            const std::string s = j.value("shape", "rect");
            if (s == "ellipse") out.shape = Image::Shape::Ellipse;
            else if (s != "rect") return Fail(path, "unknown shape \"" + s + "\"", error);
            if (auto a = j.find("art"); a != j.end()) {
                // A picture name under content/art, without its ".svg".
                if (!a->is_string() || a->get<std::string>().empty() || a->get<std::string>().find("..") != std::string::npos)
                    return Fail(path, "art is not a picture name", error);
                out.art = a->get<std::string>();
            }
        }
        // The text and term checks above mean a termLabel arrives here with an empty text and a
        // text node with an empty term. The style pointer is not a copy; it stays tied to the
        // set's table.
        if (label) {
            const std::string style = j.value("style", "");
            out.style = styles_.Find(style);
            if (!out.style) return Fail(path, "unknown style preset \"" + style + "\"", error);
            out.text = j.value("text", "");
            out.term = j.value("term", "");
            if (out.kind == NodeKind::TermLabel && out.term.empty()) return Fail(path, "termLabel without a term", error);
        }
        // A single text and a list end up in the same vector, so "bind": "A.B" equals "bind":
        // ["A.B"]. The list order is kept and is the order in which Finish binds them. An empty
        // list gives a button without bindings.
        if (auto b = j.find("bind"); b != j.end()) {
            std::vector<std::string> texts;
            if (b->is_string()) texts.push_back(b->get<std::string>());
            else if (b->is_array())
                for (const Json& e : *b) {
                    if (!e.is_string()) return Fail(path, "bind is not a text or a list of texts", error);
                    texts.push_back(e.get<std::string>());
                }
            else return Fail(path, "bind is not a text or a list of texts", error);
            for (const std::string& t : texts) {
                LayoutBinding lb;
                std::string why;
                if (!ParseLayoutBinding(t, lb, &why)) return Fail(path, "binding \"" + t + "\": " + why, error);
                out.bindings.push_back(std::move(lb));
            }
        }
        if (auto p = j.find("actOnPress"); p != j.end()) {
            if (!p->is_boolean()) return Fail(path, "actOnPress is not true or false", error);
            out.actOnPress = p->get<bool>();
        }
        if (auto c = j.find("children"); c != j.end()) {
            if (!c->is_array()) return Fail(path, "children is not a list", error);
            // The set belongs to one parent, so the same name may appear again under another, as
            // "Tabs/Cats" and "Pages/Cats" do.
            std::set<std::string> names;
            for (const Json& cj : *c) {
                LayoutNode child;
                if (!Parse(cj, path, child, error)) return false;
                // Paths reach children by name: two of a name would hide the second.
                if (!names.insert(child.name).second)
                    return Fail(path, "two children named \"" + child.name + "\"", error);
                out.children.push_back(std::move(child));
            }
        }
        return true;
    }

private:
    // Returns false so that a check can report and leave in one statement. The path is empty only
    // when the root itself has no usable name, which gives "(top): a node has no name".
    static bool Fail(const std::string& path, const std::string& what, std::string* error) {
        if (error) *error = (path.empty() ? std::string("(top)") : path) + ": " + what;
        return false;
    }
    const TextStyles& styles_;
};

// Walks down one segment at a time: "Pages/Cats" finds the child "Pages", then "Cats" below it.
// The path leaves out the root's own name, and an empty path gives the root. A leading slash makes
// an empty segment, which matches no child because parsed names are never empty.
const LayoutNode* FindNode(const LayoutNode& root, std::string_view path) {
    const LayoutNode* n = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        const LayoutNode* next = nullptr;
        for (const LayoutNode& c : n->children)
            if (c.name == seg) next = &c;
        if (!next) return nullptr;
        n = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return n;
}
}  // namespace

// Splits the text at its first space, then the part before it at its first dot. `Shop.Open 3`
// gives type "Shop", operation "Open" and the integer 3. On failure `out` may be partly written.
// Whether the type and operation exist is not checked here; the target is looked up in
// LayoutBuild::Finish.
bool ParseLayoutBinding(std::string_view text, LayoutBinding& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Only the first space counts, so a quoted argument may contain more of them. Looking for the
    // dot in the target alone keeps the point of an argument like 1.5 out of it.
    const std::size_t space = text.find(' ');
    const std::string_view target = text.substr(0, space);
    const std::size_t dot = target.find('.');
    if (dot == std::string_view::npos) return fail("not Type.Operation");
    out.type = std::string(target.substr(0, dot));
    out.operation = std::string(target.substr(dot + 1));
    // Also refuses a second dot: "A.B.C" splits into "A" and "B.C", and the latter is not an
    // identifier.
    if (!Identifier(out.type) || !Identifier(out.operation)) return fail("not Type.Operation");
    // Clears an argument left from earlier use of `out`, so a binding without one doesn't inherit
    // it.
    out.arg = {};
    if (space == std::string_view::npos) return true;
    const std::string_view arg = text.substr(space + 1);
    if (arg.empty()) return fail("an empty argument");
    if (arg == "true" || arg == "false") {
        out.arg = arg == "true";
        return true;
    }
    if (arg.front() == '"') {
        // The size check catches a lone quote, where the first and last character are the same
        // one. There is no escape for a quote inside the text.
        if (arg.size() < 2 || arg.back() != '"') return fail("an unclosed quote");
        const std::string_view inner = arg.substr(1, arg.size() - 2);
        if (inner.find('"') != std::string_view::npos) return fail("a quote inside the text");
        out.arg = std::string(inner);
        return true;
    }
    const char* first = arg.data();
    const char* last = arg.data() + arg.size();
    // The point alone chooses the type: 2 is passed as an int and 2.0 as a float. Text such as 1e3
    // has no point, so it is read as an integer, stops at the "e" and is refused.
    if (arg.find('.') != std::string_view::npos) {
        float f = 0;
        auto [p, ec] = std::from_chars(first, last, f);
        if (ec != std::errc() || p != last) return fail("argument \"" + std::string(arg) + "\" is not a value");
        out.arg = f;
        return true;
    }
    int i = 0;
    auto [p, ec] = std::from_chars(first, last, i);
    // The end check refuses trailing characters, as in "3x", where from_chars succeeds after the
    // 3. A number too large for an int sets ec.
    if (ec != std::errc() || p != last) return fail("argument \"" + std::string(arg) + "\" is not a value");
    out.arg = i;
    return true;
}

// Fills a new table and swaps it in only after all of it has passed, so a fault leaves the current
// styles and layouts as they were.
bool LayoutSet::SetStyles(const std::string& json, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, which has to be tested
    // before use.
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto styles = std::make_shared<TextStyles>();
    // Colours are stored first because the text presets below are resolved through this same
    // table's ParseColor. The section may be absent, whereas "text" is required.
    if (auto c = j.find("colors"); c != j.end() && c->is_object()) {
        for (const auto& [name, value] : c->items()) {
            Color col;
            if (!value.is_string() || !styles->ParseColor(value.get<std::string>(), col))
                return fail("colors/" + name + ": not #rrggbb or #rrggbbaa");
            styles->colors[name] = col;
        }
    }
    const auto t = j.find("text");
    if (t == j.end() || !t->is_object()) return fail("no \"text\" presets");
    for (const auto& [name, value] : t->items()) {
        const std::string where = "text/" + name;
        if (!value.is_object()) return fail(where + ": not an object");
        for (const auto& [key, v] : value.items())
            if (key != "size" && key != "color" && key != "align" && key != "bold" && key != "outline")
                return fail(where + ": unknown field \"" + key + "\"");
        TextStyle s;
        s.name = name;
        const auto size = value.find("size");
        if (size == value.end() || !size->is_number() || size->get<float>() <= 0) return fail(where + ": no size");
        s.size = size->get<float>();
        // Only the size is required. A preset with nothing else is white, centred, and neither
        // bold nor outlined.
        const std::string color = value.value("color", "#ffffff");
        if (!styles->ParseColor(color, s.color)) return fail(where + ": unknown colour \"" + color + "\"");
        const std::string align = value.value("align", "center");
        if (align == "left") s.align = TextAlign::Left;
        else if (align == "right") s.align = TextAlign::Right;
        else if (align != "center") return fail(where + ": unknown align \"" + align + "\"");
        s.bold = value.value("bold", false);
        s.outline = value.value("outline", false);
        styles->presets[name] = s;
    }
    // Parsed layouts point into the table; a new table only comes before any layout.
    styles_ = std::move(styles);
    files_.clear();
    return true;
}

// `name` becomes both the key for Find and the file name in messages. The styles must already be
// set, because labels are resolved against the current table. The layout is stored only when the
// whole tree passes, replacing any earlier one of that name; builds that hold the earlier file
// keep it alive through their shared pointer.
bool LayoutSet::Parse(const std::string& name, const std::string& json, std::string* error) {
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = name + ": not valid JSON";
        return false;
    }
    auto file = std::make_shared<LayoutFile>();
    file->path = name;
    std::string why;
    if (!NodeParser(*styles_).Parse(j, "", file->root, &why)) {
        if (error) *error = name + ": " + why;
        return false;
    }
    files_[name] = std::move(file);
    return true;
}

// Reads the styles before any layout, as SetStyles also empties the layout list. It stops at the
// first fault, and layouts parsed before that stay in the set, so a false result means the set is
// incomplete.
bool LayoutSet::Load(const std::string& dir, std::string* error) {
    std::string text;
    const std::string stylesPath = dir + "/styles.json";
    if (!ReadFile(stylesPath, text)) {
        if (error) *error = "cannot read " + stylesPath;
        return false;
    }
    std::string why;
    if (!SetStyles(text, &why)) {
        if (error) *error = stylesPath + ": " + why;
        return false;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    // Only files directly in `dir` count. The styles file is left out because it has no node tree
    // and would fail as a layout.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json" && e.path().filename() != "styles.json") paths.push_back(e.path());
    if (ec) {
        if (error) *error = "cannot list " + dir + ": " + ec.message();
        return false;
    }
    for (const auto& p : paths) {
        if (!ReadFile(p.string(), text)) {
            if (error) *error = "cannot read " + p.string();
            return false;
        }
        // The file name without its extension is the key: inventory_window.json is found as
        // "inventory_window".
        const std::string name = p.stem().string();
        if (!Parse(name, text, &why)) {
            // Parse names the layout; the player's message names the file.
            if (error) *error = p.string() + why.substr(name.size());
            return false;
        }
    }
    return true;
}

// Null for an unknown name. LayoutTemplate accepts that null, and it becomes a fault when the
// template is built.
std::shared_ptr<const LayoutFile> LayoutSet::Find(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? nullptr : it->second;
}

// A missing file is recorded, not thrown, so the error surfaces from Finish like the others. The
// Build methods then do nothing, and each later path lookup adds a fault of its own.
LayoutBuild::LayoutBuild(std::shared_ptr<const LayoutFile> file, std::string layoutName)
    : file_(std::move(file)), layoutName_(std::move(layoutName)) {
    if (!file_) Fault("", "no such layout");
}

// Only records, so one run can gather several faults. The layout name stands in when there is no
// file to take a path from.
void LayoutBuild::Fault(const std::string& nodePath, const std::string& what) {
    faults_.push_back("layout " + (file_ ? file_->path : layoutName_) + ": " + (nodePath.empty() ? "" : nodePath + ": ") +
                      what);
}

// Adds to `o` what the node's kind calls for, then makes the children in file order, each below
// its parent. `nodePath` is carried along only for fault messages.
void LayoutBuild::Make(const LayoutNode& n, SceneObject& o, const std::string& nodePath) {
    o.rect = n.rect;
    if (IsShape(n.kind)) {
        Image* img = o.AddComponent<Image>();
        img->color = n.color;
        img->cornerRadius = n.radius;
        img->shape = n.shape;
        img->art = n.art;
        // Decor is the one shape that presses pass through; a panel takes them even though it has
        // no button.
        img->raycastTarget = n.kind != NodeKind::Decor;
    }
    if (IsPressable(n.kind)) {
        Button* b = o.AddComponent<Button>();
        b->actOnPress = n.actOnPress;
        // Binding waits for Finish because a target may be a controller the caller adds later. The
        // node pointer stays valid because file_ keeps the tree alive for as long as this build
        // exists.
        if (!n.bindings.empty()) buttons_.push_back({b, &n, nodePath});
    }
    if (IsLabel(n.kind)) {
        Text* t = o.AddComponent<Text>();
        ApplyTextStyle(*t, *n.style);
        t->text = n.text;
        if (n.kind == NodeKind::TermLabel) {
            auto* loc = o.AddComponent<LocalizedText>();
            loc->term = n.term;
            // A label built hidden is read, and must follow switches, before it is first shown.
            loc->Follow();
        }
    }
    for (const LayoutNode& c : n.children) Make(c, *o.AddChild(c.name), nodePath + "/" + c.name);
    // Comes last, so the node's components and its whole subtree exist before it is hidden.
    if (!n.active) o.SetActive(false);
}

// Path lookups refer to the latest build only, while queued buttons add up over several builds.
// All of them must be made before Finish, which goes through the queue just once.
SceneObject* LayoutBuild::BuildUnder(SceneObject& parent, std::string_view nodePath) {
    if (!file_) return nullptr;
    const LayoutNode* n = FindNode(file_->root, nodePath);
    if (!n) {
        Fault(file_->root.name + "/" + std::string(nodePath), "no such node");
        return nullptr;
    }
    rootPath_ = nodePath.empty() ? file_->root.name : file_->root.name + "/" + std::string(nodePath);
    root_ = parent.AddChild(n->name);
    root_->AddComponent<LayoutSource>()->file = file_->path;
    Make(*n, *root_, rootPath_);
    return root_;
}

// The given object plays the root node, so it takes that node's rectangle, components and active
// state, but keeps its own name.
SceneObject* LayoutBuild::BuildInto(SceneObject& root) {
    if (!file_) return nullptr;
    rootPath_ = file_->root.name;
    root_ = &root;
    root_->AddComponent<LayoutSource>()->file = file_->path;
    Make(file_->root, root, rootPath_);
    return root_;
}

// The root node's own rectangle, kind and active flag are not applied, so the existing object
// keeps its look. Later paths start at `parent` and can therefore also reach children it had
// before.
void LayoutBuild::BuildChildrenInto(SceneObject& parent) {
    if (!file_) return;
    rootPath_ = file_->root.name;
    root_ = &parent;
    for (const LayoutNode& c : file_->root.children) Make(c, *parent.AddChild(c.name), rootPath_ + "/" + c.name);
}

// Turns a failed lookup into a recorded fault and a null result, which Get and Wire pass on. An
// empty path means the built root itself.
SceneObject* LayoutBuild::Resolve(std::string_view path) {
    if (!root_) {
        Fault(std::string(path), "nothing was built");
        return nullptr;
    }
    SceneObject* o = path.empty() ? root_ : root_->Find(path);
    if (!o) Fault(rootPath_ + "/" + std::string(path), "no such object");
    return o;
}

// Giving the same type twice keeps the later target. Null is stored too, since FindTarget treats a
// null entry differently from no entry.
LayoutBuild& LayoutBuild::Target(std::string type, Component* target) {
    targets_[std::move(type)] = target;
    return *this;
}

Component* LayoutBuild::FindTarget(const std::string& type, SceneObject& from, bool* dropped) {
    *dropped = false;
    // An explicit target wins over the search below, even when a matching component sits on the
    // button itself.
    if (auto it = targets_.find(type); it != targets_.end()) {
        *dropped = it->second == nullptr;
        return it->second;
    }
    // Starts at the button's object and climbs to the top of the scene, past the built root, so
    // the nearest match wins. Names must be equal: a component of a derived type with its own name
    // doesn't match its base.
    for (SceneObject* o = &from; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->TypeName() == type) return c.get();
    return nullptr;
}

// Call it after all wiring and after the controllers are added. The flag keeps a second call from
// binding the buttons twice, but recorded faults are thrown again.
void LayoutBuild::Finish() {
    if (!finished_) {
        finished_ = true;
        for (const PendingButton& p : buttons_) {
            Button* b = p.button.Get();
            if (!b) continue;  // removed before its bindings were made
            for (const LayoutBinding& lb : p.node->bindings) {
                bool dropped = false;
                Component* target = FindTarget(lb.type, b->gameObject(), &dropped);
                if (dropped) continue;
                // The loop goes on after a missing target, so one run reports every binding that
                // failed.
                if (!target) {
                    Fault(p.nodePath, "no " + lb.type + " for binding " + lb.type + "." + lb.operation);
                    continue;
                }
                b->Bind(target, lb.operation, lb.arg);
            }
        }
    }
    if (faults_.empty()) return;
    // A layout that does not match its code is a programming error: stop the build loudly.
    std::string all;
    // The log needs an engine, which is reached through the root; if nothing was built, the faults
    // travel only in the exception.
    for (const std::string& f : faults_) {
        if (root_) root_->engine().log().Error(f);
        all += (all.empty() ? "" : "; ") + f;
    }
    throw LayoutError(all);
}

// The work happens each time the template is instantiated, with a fresh LayoutBuild, so instances
// share the parsed file but no build state. The name is copied first because the original is moved
// into the Template while the lambda still needs it for faults.
Template LayoutTemplate(std::string name, std::shared_ptr<const LayoutFile> file,
                        std::function<void(SceneObject& root, LayoutBuild& build)> wire) {
    std::string layoutName = name;
    return Template{std::move(name), [file = std::move(file), wire = std::move(wire), layoutName](SceneObject& root) {
                        LayoutBuild build(file, layoutName);
                        build.BuildInto(root);
                        // The callback runs even when the layout is missing, so it must cope with
                        // null results from Get.
                        if (wire) wire(root, build);
                        build.Finish();
                    }};
}

}  // namespace zt
