#include "platform/engine/TypeRegistry.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

SceneObject* ObjectOfComponent(Component* c) { return c ? &c->gameObject() : nullptr; }

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    // Every press and binding check asks: each thread keeps what it found, so engines on many
    // threads do not all meet on the lock. A found entry never changes or moves.
    thread_local std::map<std::string, const TypeInfo*, std::less<>> found;
    if (auto hit = found.find(name); hit != found.end()) return hit->second;
    std::shared_lock lock(mutex_);
    auto it = types_.find(name);
    if (it == types_.end()) return nullptr;
    found.emplace(std::string(name), &it->second);
    return &it->second;
}

const char* ArgTypeName(OperationInfo::ArgType type) {
    switch (type) {
        case OperationInfo::ArgType::None: return "no argument";
        case OperationInfo::ArgType::Int: return "an int";
        case OperationInfo::ArgType::Float: return "a float";
        case OperationInfo::ArgType::String: return "a text";
        case OperationInfo::ArgType::Bool: return "a bool";
    }
    return "?";
}

OperationInfo::ArgType ArgTypeOf(const BindArg& arg) {
    using A = OperationInfo::ArgType;
    switch (arg.index()) {
        case 1: return A::Int;
        case 2: return A::Float;
        case 3: return A::String;
        case 4: return A::Bool;
        default: return A::None;
    }
}

bool FitArg(BindArg& arg, OperationInfo::ArgType wanted) {
    const OperationInfo::ArgType given = ArgTypeOf(arg);
    if (given == wanted) return true;
    if (given == OperationInfo::ArgType::Int && wanted == OperationInfo::ArgType::Float) {
        const int v = std::get<int>(arg);
        const float f = static_cast<float>(v);
        // Exact only: 16777217 has no float, and a rounded price or index would be a different one.
        if (static_cast<double>(f) != static_cast<double>(v)) return false;
        arg = f;
        return true;
    }
    return false;
}

std::string TypeRegistry::Check(Binding& binding) const {
    Component* c = binding.target.Get();
    if (!c) return "the target is unset or gone";
    const std::string noSuch = std::string(c->TypeName()) + " has no operation " + binding.operation;
    const TypeInfo* info = Find(c->TypeName());
    if (!info) return noSuch;
    auto it = info->operations.find(binding.operation);
    if (it == info->operations.end()) return noSuch;
    const OperationInfo::ArgType wanted = it->second.argType;
    if (!FitArg(binding.arg, wanted))
        return std::string(c->TypeName()) + "." + binding.operation + " takes " + ArgTypeName(wanted) + ", given " +
               ArgTypeName(ArgTypeOf(binding.arg));
    return "";
}

const OperationInfo* TypeRegistry::Resolve(const Binding& binding, const Component& target) const {
    const std::string_view type = target.TypeName();
    Binding::Found& found = binding.found;
    // Same characters at the same place: the same name, so the same entry.
    if (found.info && found.typeName.data() == type.data() && found.typeName.size() == type.size() &&
        *found.operation == binding.operation)
        return found.info;
    const TypeInfo* info = Find(type);
    if (!info) return nullptr;
    const auto it = info->operations.find(binding.operation);
    if (it == info->operations.end()) return nullptr;
    found = {type, &it->first, &it->second};
    return &it->second;
}

bool TypeRegistry::Invoke(const Binding& binding) const {
    Component* c = binding.target.Get();
    if (!c) return false;
    // A number, a flag or nothing of the type the operation takes: run it straight away. The
    // operation reads such an argument before it runs, so even one that edits this binding is safe.
    if (const OperationInfo* op = Resolve(binding, *c);
        op && op->argType != OperationInfo::ArgType::String && ArgTypeOf(binding.arg) == op->argType) {
        op->invoke(*c, binding.arg);
        return true;
    }
    Binding checked = binding;
    const std::string why = Check(checked);
    if (!why.empty()) {
        c->engine().log().Error("binding not run: " + why);
        return false;
    }
    Find(c->TypeName())->operations.find(checked.operation)->second.invoke(*c, checked.arg);
    return true;
}

std::string DescribeArg(const BindArg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            std::string s = std::to_string(v);
            while (s.size() > 1 && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
    };
    return std::visit(V{}, arg);
}

}  // namespace zt
