#pragma once
// A button's action: a named operation of a component with an optional argument.
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Ref.hpp"

namespace zt {

class Component;
struct OperationInfo;

using BindArg = std::variant<std::monostate, int, float, std::string, bool>;

struct Binding {
    Ref<Component> target;
    std::string operation;
    BindArg arg;
    // What the type registry last found for it, so a press need not look the operation up by
    // name again. Only trusted while the target's type name and the operation are the ones it
    // was found for; copies carry it along.
    struct Found {
        std::string_view typeName;
        const std::string* operation = nullptr;  // the registry's own copy of the name
        const OperationInfo* info = nullptr;
    };
    mutable Found found{};
};

std::string DescribeArg(const BindArg& arg);  // "" for none, else the value as text

}  // namespace zt
