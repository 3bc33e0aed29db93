#pragma once
// Programming errors the engine refuses loudly: a required service or scene-wide component
// that is missing, a button bound to an operation that cannot take it. They are thrown as
// exceptions (what() names the type, or the object path and the operation), so a test can
// check them and a game that hits one stops with the message instead of running on wrong.
#include <stdexcept>
#include <string>

namespace zt {

class EngineError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Engine::Require found nothing; TypeName() is the type as code names it ("PrefStore").
class MissingInstanceError : public EngineError {
public:
    explicit MissingInstanceError(std::string typeName)
        : EngineError("engine has no " + typeName + " (Require<" + typeName + ">)"), typeName_(std::move(typeName)) {}
    const std::string& TypeName() const { return typeName_; }

private:
    std::string typeName_;
};

// Button::Bind refused a binding when it was made.
class BindingError : public EngineError {
public:
    using EngineError::EngineError;
};

}  // namespace zt
