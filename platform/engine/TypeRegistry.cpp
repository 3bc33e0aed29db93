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
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

bool TypeRegistry::Invoke(const Binding& binding) const {
    Component* c = binding.target.Get();
    if (!c) return false;
    const TypeInfo* info = Find(c->TypeName());
    if (!info) return false;
    auto it = info->operations.find(binding.operation);
    if (it == info->operations.end()) {
        c->engine().log().Error("no operation " + std::string(c->TypeName()) + "." + binding.operation);
        return false;
    }
    it->second.invoke(*c, binding.arg);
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
