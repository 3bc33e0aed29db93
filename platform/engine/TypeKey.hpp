#pragma once
// A small dense number per C++ type for the engine's lookup tables, and the name a type is
// known by in messages: T::StaticTypeName() when it declares one, else its unqualified C++ name.
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>

namespace zt {

namespace detail {
size_t NextTypeKey();
std::string UnqualifiedName(const std::type_info& type);
}  // namespace detail

template <typename T>
size_t TypeKey() {
    static const size_t key = detail::NextTypeKey();
    return key;
}

template <typename T>
std::string TypeNameOf() {
    if constexpr (requires { T::StaticTypeName(); })
        return std::string(T::StaticTypeName());
    else
        return detail::UnqualifiedName(typeid(T));
}

}  // namespace zt
