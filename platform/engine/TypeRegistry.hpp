#pragma once
// Per component type: its scene-wired fields, the templates it spawns and the operations
// buttons may call, by name, so tools (the headless driver, an inspector, the scene check)
// reach them without knowing the scene layout. A type's Reflect registers them by macro, so
// the name is written once:
//     template <typename B>
//     static void Reflect(B& b) {
//         ZT_FIELD(b, player);                       // Ref<T>, vector<Ref<T>>, Template, vector<Template>
//         ZT_FIELD(b, currentSpeed);                 // a number, bool, enum or text: state a tool can read
//         ZT_FIELD_OPTIONAL(b, curentWindow);        // may rightly be unset: set at run time or by a spawner
//         ZT_OP(b, Close);                           // void(), void(int), void(float), void(bool), void(const std::string&)
//         ZT_OP_AS(b, ChangeBackground, void(int));  // picks one of several overloads
//     }
// This table describes C++ types, the same for every engine, like the types themselves.
#include <charconv>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Binding.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Template.hpp"

#define ZT_FIELD(b, name) (b).Field(#name, &Self::name)
#define ZT_FIELD_OPTIONAL(b, name) (b).OptionalField(#name, &Self::name)
#define ZT_OP(b, name) (b).Op(#name, &Self::name)
#define ZT_OP_AS(b, name, signature) (b).Op(#name, static_cast<::zt::MemberFn<Self, signature>>(&Self::name))

namespace zt {

class SceneObject;

template <typename C, typename Signature>
using MemberFn = Signature C::*;

struct FieldInfo {
    std::function<int(Component&)> count;                  // 1 for a single reference
    std::function<SceneObject*(Component&, int)> object;   // the object referred to, or null
    bool optional = false;                                 // unset is a valid state, not a wiring fault
};

// A template field: the templates a component spawns (windows, pop-ups, bursts).
struct TemplateFieldInfo {
    std::function<std::vector<const Template*>(Component&)> templates;
    bool optional = false;  // an empty template is a valid state
};

// A state field (number, bool, enum, text), read as text: "12", "2.5", "true", the text.
struct ValueFieldInfo {
    std::function<std::string(Component&)> text;
};

// Shortest text that reads back as the same value.
template <typename T>
std::string ValueText(T v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return ValueText(static_cast<std::underlying_type_t<T>>(v));
    } else {
        char buf[40];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }
}

struct OperationInfo {
    enum class ArgType { None, Int, Float, String, Bool } argType = ArgType::None;
    std::function<void(Component&, const BindArg&)> invoke;  // arg already of argType
};

const char* ArgTypeName(OperationInfo::ArgType type);
OperationInfo::ArgType ArgTypeOf(const BindArg& arg);
// Makes arg fit the operation: unchanged when it already does, an int that a float holds
// exactly becomes that float; false (arg untouched) for anything else.
bool FitArg(BindArg& arg, OperationInfo::ArgType wanted);

struct TypeInfo {
    std::string name;
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::map<std::string, TemplateFieldInfo, std::less<>> templateFields;
    std::map<std::string, ValueFieldInfo, std::less<>> values;
    std::map<std::string, OperationInfo, std::less<>> operations;
};

SceneObject* ObjectOfComponent(Component* c);

template <typename T>
SceneObject* ObjectOfTarget(T* t) {
    if (!t) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        return ObjectOfComponent(t);
    else
        return t;
}

template <typename C>
class TypeBuilder {
public:
    using Type = C;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename T>
    TypeBuilder& Field(const std::string& name, Ref<T> C::*member) {
        info_.fields[name] = FieldInfo{[](Component&) { return 1; },
                                       [member](Component& c, int i) -> SceneObject* {
                                           if (i != 0) return nullptr;
                                           return ObjectOfTarget((static_cast<C&>(c).*member).Get());
                                       }};
        return *this;
    }
    template <typename T>
    TypeBuilder& Field(const std::string& name, std::vector<Ref<T>> C::*member) {
        info_.fields[name] = FieldInfo{
            [member](Component& c) { return static_cast<int>((static_cast<C&>(c).*member).size()); },
            [member](Component& c, int i) -> SceneObject* {
                auto& v = static_cast<C&>(c).*member;
                if (i < 0 || i >= static_cast<int>(v.size())) return nullptr;
                return ObjectOfTarget(v[static_cast<size_t>(i)].Get());
            }};
        return *this;
    }

    template <typename T>
        requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
    TypeBuilder& Field(const std::string& name, T C::*member) {
        info_.values[name] = ValueFieldInfo{[member](Component& c) { return ValueText(static_cast<C&>(c).*member); }};
        return *this;
    }
    TypeBuilder& Field(const std::string& name, std::string C::*member) {
        info_.values[name] = ValueFieldInfo{[member](Component& c) { return static_cast<C&>(c).*member; }};
        return *this;
    }

    template <typename M>
    TypeBuilder& OptionalField(const std::string& name, M C::*member) {
        Field(name, member);
        if (auto it = info_.fields.find(name); it != info_.fields.end()) it->second.optional = true;
        if (auto it = info_.templateFields.find(name); it != info_.templateFields.end()) it->second.optional = true;
        return *this;
    }
    TypeBuilder& Field(const std::string& name, Template C::*member) {
        info_.templateFields[name] = TemplateFieldInfo{[member](Component& c) {
            return std::vector<const Template*>{&(static_cast<C&>(c).*member)};
        }};
        return *this;
    }
    TypeBuilder& Field(const std::string& name, std::vector<Template> C::*member) {
        info_.templateFields[name] = TemplateFieldInfo{[member](Component& c) {
            std::vector<const Template*> out;
            for (const Template& t : static_cast<C&>(c).*member) out.push_back(&t);
            return out;
        }};
        return *this;
    }

    TypeBuilder& Op(const std::string& name, void (C::*fn)()) {
        info_.operations[name] = {OperationInfo::ArgType::None,
                                  [fn](Component& c, const BindArg&) { (static_cast<C&>(c).*fn)(); }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(int)) {
        info_.operations[name] = {OperationInfo::ArgType::Int, [fn](Component& c, const BindArg& a) {
                                      (static_cast<C&>(c).*fn)(std::get<int>(a));
                                  }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(float)) {
        info_.operations[name] = {OperationInfo::ArgType::Float, [fn](Component& c, const BindArg& a) {
                                      (static_cast<C&>(c).*fn)(std::get<float>(a));
                                  }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(bool)) {
        info_.operations[name] = {OperationInfo::ArgType::Bool, [fn](Component& c, const BindArg& a) {
                                      (static_cast<C&>(c).*fn)(std::get<bool>(a));
                                  }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(const std::string&)) {
        info_.operations[name] = {OperationInfo::ArgType::String, [fn](Component& c, const BindArg& a) {
                                      (static_cast<C&>(c).*fn)(std::get<std::string>(a));
                                  }};
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Types register on first use, and engines on other threads may be building scenes at
    // the same time (the balance simulator): a type is filled in whole before anyone finds it,
    // and a filled-in type never changes.
    template <typename T>
    void Ensure() {
        const std::string_view name = T::StaticTypeName();
        {
            std::shared_lock lock(mutex_);
            if (types_.find(name) != types_.end()) return;
        }
        std::unique_lock lock(mutex_);
        if (types_.find(name) != types_.end()) return;
        TypeInfo info;
        info.name = std::string(name);
        if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
            TypeBuilder<T> b(info);
            T::Reflect(b);
        }
        types_.emplace(std::string(name), std::move(info));
    }
    const TypeInfo* Find(std::string_view name) const;
    // Why `binding` cannot run as it stands ("" when it can): no target, no such operation
    // for the target's type, or an argument the operation does not take. Fits the argument
    // (see FitArg) on the way.
    std::string Check(Binding& binding) const;
    // Runs a binding; false (it logs and nothing happens) when the target is gone, the
    // operation unknown or the argument of the wrong type. Never runs it with a stand-in value.
    bool Invoke(const Binding& binding) const;
    // The operation the binding names on the type of `target` (its live target), or null; kept
    // in the binding for the next time.
    const OperationInfo* Resolve(const Binding& binding, const Component& target) const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, TypeInfo, std::less<>> types_;  // nodes stay put: found entries stay valid
};

}  // namespace zt
