#pragma once
// Per component type: its scene-wired fields and the operations buttons may call, by name,
// so tools (the headless driver, an inspector) reach them without knowing the scene layout.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Binding.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

namespace zt {

class SceneObject;

struct FieldInfo {
    std::function<int(Component&)> count;                  // 1 for a single reference
    std::function<SceneObject*(Component&, int)> object;   // the object referred to, or null
};

struct OperationInfo {
    enum class ArgType { None, Int, Float, String, Bool } argType = ArgType::None;
    std::function<void(Component&, const BindArg&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::map<std::string, FieldInfo, std::less<>> fields;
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

    TypeBuilder& Op(const std::string& name, void (C::*fn)()) {
        info_.operations[name] = {OperationInfo::ArgType::None,
                                  [fn](Component& c, const BindArg&) { (static_cast<C&>(c).*fn)(); }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(int)) {
        info_.operations[name] = {OperationInfo::ArgType::Int, [fn](Component& c, const BindArg& a) {
                                      const int* v = std::get_if<int>(&a);
                                      (static_cast<C&>(c).*fn)(v ? *v : 0);
                                  }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(float)) {
        info_.operations[name] = {OperationInfo::ArgType::Float, [fn](Component& c, const BindArg& a) {
                                      const float* v = std::get_if<float>(&a);
                                      (static_cast<C&>(c).*fn)(v ? *v : 0.0f);
                                  }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(bool)) {
        info_.operations[name] = {OperationInfo::ArgType::Bool, [fn](Component& c, const BindArg& a) {
                                      const bool* v = std::get_if<bool>(&a);
                                      (static_cast<C&>(c).*fn)(v ? *v : false);
                                  }};
        return *this;
    }
    TypeBuilder& Op(const std::string& name, void (C::*fn)(const std::string&)) {
        info_.operations[name] = {OperationInfo::ArgType::String, [fn](Component& c, const BindArg& a) {
                                      const std::string* v = std::get_if<std::string>(&a);
                                      (static_cast<C&>(c).*fn)(v ? *v : std::string());
                                  }};
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <typename T>
    void Ensure() {
        const std::string_view name = T::StaticTypeName();
        if (types_.find(name) != types_.end()) return;
        TypeInfo& info = types_[std::string(name)];
        info.name = std::string(name);
        if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
            TypeBuilder<T> b(info);
            T::Reflect(b);
        }
    }
    const TypeInfo* Find(std::string_view name) const;
    // Runs a binding; false (and nothing happens) when the target or operation is gone.
    bool Invoke(const Binding& binding) const;

private:
    std::map<std::string, TypeInfo, std::less<>> types_;
};

}  // namespace zt
