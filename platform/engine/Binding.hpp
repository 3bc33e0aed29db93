#pragma once
// A button's action: a named operation of a component with an optional argument.
#include <string>
#include <variant>

#include "platform/engine/Ref.hpp"

namespace zt {

class Component;

using BindArg = std::variant<std::monostate, int, float, std::string, bool>;

struct Binding {
    Ref<Component> target;
    std::string operation;
    BindArg arg;
};

std::string DescribeArg(const BindArg& arg);  // "" for none, else the value as text

}  // namespace zt
