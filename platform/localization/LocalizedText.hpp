#pragma once
// A label that shows a term in the current language and re-translates whenever the
// localization package refreshes (a language switch). Once it has been shown it follows
// every switch, hidden or not, so a label that reappears never shows the old language.
// The text is the term's translation followed by `suffix` (a number, a version), with
// "{1}", "{2}", ... in the translation replaced by `args` (a file's line, two versions).
// With no term the label keeps whatever text was written into it.
// The package must outlive the scene's labels (the game owns both in that order).
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"

namespace zt {

class Localization;

class LocalizedText : public Component {
    ZT_COMPONENT(LocalizedText)
public:
    std::string term;
    std::string suffix;
    std::vector<std::string> args;

    void OnEnable() override;
    // Starts following language switches now, for a label built hidden (its OnEnable waits
    // until it is first shown). Idempotent; also translates at once.
    void Follow();
    void OnDestroy() override;
    // Writes the translation into the object's Text now.
    void Localize();

private:
    Localization* Package() const;
    void Unregister();
    int listener_ = 0;
    Localization* registeredWith_ = nullptr;
};

}  // namespace zt
