#include "platform/engine/TypeKey.hpp"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace zt::detail {

size_t NextTypeKey() {
    // Numbers only: the same type gets the same number in every engine of the process.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string UnqualifiedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // "zt::PrefStore" -> "PrefStore"; template arguments keep their own qualification.
    const size_t angle = name.find('<');
    const size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace zt::detail
