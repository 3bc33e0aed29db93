#pragma once
// Windows, panels and the hub as data: each file under content/data/layouts is a tree of
// named nodes (rectangle, kind, text style preset, term, button bindings). Loading checks
// every file whole, so a typo in a kind, a preset, a colour or a binding stops the game at
// start with the file and node path instead of showing a broken window later.
//
// Building is in two steps so code can add its controllers between them: Build() makes the
// objects, then the builder wires scene references by path (Wire) and Finish() binds the
// buttons, whose targets may be components added after the objects were made.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/TextStyle.hpp"
#include "platform/engine/Binding.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/EngineError.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

// A layout whose paths, components or bindings do not match the code that wires it.
class LayoutError : public EngineError {
public:
    using EngineError::EngineError;
};

class Button;
class Text;

enum class NodeKind {
    Group,      // an object with nothing drawn, to hold children
    Panel,      // a coloured shape that takes presses (window panels, rows)
    Decor,      // a coloured shape that lets presses through
    Button,     // a coloured shape with a button
    Backdrop,   // a full-screen shade that eats presses meant for what lies behind a window
    Text,       // a label with a fixed text
    TermLabel,  // a label showing a term, re-translated on every language switch
};

// "Type.Operation arg": the argument is an integer, a number with a point, true/false or a
// "quoted" text; none for an operation without one.
struct LayoutBinding {
    std::string type;
    std::string operation;
    BindArg arg;
};
bool ParseLayoutBinding(std::string_view text, LayoutBinding& out, std::string* error);

struct LayoutNode {
    std::string name;
    NodeKind kind = NodeKind::Group;
    RectF rect;
    bool active = true;
    // Shapes.
    Color color;
    float radius = 0;
    Image::Shape shape = Image::Shape::Rect;
    std::string art;  // content/art/NAME.svg, drawn instead of the shape
    // Labels.
    const TextStyle* style = nullptr;  // points into the set's style table
    std::string text;
    std::string term;
    // Buttons.
    std::vector<LayoutBinding> bindings;
    bool actOnPress = false;
    std::vector<LayoutNode> children;
};

struct LayoutFile {
    std::string path;  // for messages
    LayoutNode root;
};

class LayoutSet {
public:
    // Reads styles.json and every other *.json in `dir`; false with the file (and node path)
    // of the first fault.
    bool Load(const std::string& dir, std::string* error);
    // Parses one layout against the loaded styles (tests build small layouts this way).
    bool Parse(const std::string& name, const std::string& json, std::string* error);
    std::shared_ptr<const LayoutFile> Find(const std::string& name) const;
    const TextStyles& Styles() const { return *styles_; }
    bool SetStyles(const std::string& json, std::string* error);

private:
    std::shared_ptr<TextStyles> styles_ = std::make_shared<TextStyles>();
    std::map<std::string, std::shared_ptr<const LayoutFile>> files_;
};

// One build of a layout (or of one of its nodes) under a parent, or into a template's root.
class LayoutBuild {
public:
    // A missing layout is reported at Finish.
    LayoutBuild(std::shared_ptr<const LayoutFile> file, std::string layoutName);

    // Makes the node at `nodePath` ("" for the root) as a new child of `parent`.
    SceneObject* BuildUnder(SceneObject& parent, std::string_view nodePath = "");
    // Makes the root node's own look in `root` (a template's fresh object) and its children below.
    SceneObject* BuildInto(SceneObject& root);
    // Makes only the children of the root node under `parent`, in order (a layout that adds
    // to an existing object, like the canvas).
    void BuildChildrenInto(SceneObject& parent);

    // The component (or object) at a path below the built root, or a fault naming the path.
    template <typename T>
    T* Get(std::string_view path);
    template <typename T>
    bool Wire(Ref<T>& field, std::string_view path) {
        T* t = Get<T>(path);
        field = t;
        return t != nullptr;
    }
    template <typename T>
    bool Wire(T*& field, std::string_view path) {
        field = Get<T>(path);
        return field != nullptr;
    }

    // Bindings name their target by type. A type given here goes to that component; one
    // given as null is absent on purpose (a window shown without its bar) and its bindings
    // are dropped. Other types are looked up on the button's object and its ancestors.
    LayoutBuild& Target(std::string type, Component* target);
    template <typename C>
    LayoutBuild& Target(C* target) {
        return Target(std::string(C::StaticTypeName()), target);
    }

    // Binds the buttons, then logs every fault with the file and node path and throws
    // LayoutError listing them, if there were any.
    void Finish();
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    struct PendingButton {
        Ref<class Button> button;
        const LayoutNode* node;
        std::string nodePath;
    };
    void Make(const LayoutNode& n, SceneObject& o, const std::string& nodePath);
    SceneObject* Resolve(std::string_view path);
    void Fault(const std::string& nodePath, const std::string& what);
    Component* FindTarget(const std::string& type, SceneObject& from, bool* dropped);

    std::shared_ptr<const LayoutFile> file_;
    std::string layoutName_;
    SceneObject* root_ = nullptr;  // the object made from the node built last
    std::string rootPath_;
    std::map<std::string, Component*, std::less<>> targets_;
    std::vector<PendingButton> buttons_;
    std::vector<std::string> faults_;
    bool finished_ = false;
};

// A template that builds a whole layout file into its root; `wire` then sets the scene
// references and adds the controllers before the buttons are bound.
Template LayoutTemplate(std::string name, std::shared_ptr<const LayoutFile> file,
                        std::function<void(SceneObject& root, LayoutBuild& build)> wire = {});

template <typename T>
T* LayoutBuild::Get(std::string_view path) {
    SceneObject* o = Resolve(path);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return o;
    } else {
        T* t = o->GetComponent<T>();
        if (!t) Fault(rootPath_ + "/" + std::string(path), "has no " + std::string(T::StaticTypeName()));
        return t;
    }
}

}  // namespace zt
