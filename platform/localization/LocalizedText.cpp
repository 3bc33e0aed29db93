#include "platform/localization/LocalizedText.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Text.hpp"
#include "platform/localization/Localization.hpp"

namespace zt {

Localization* LocalizedText::Package() const {
    return engine().Find<Localization>();
}

void LocalizedText::OnEnable() { Follow(); }

void LocalizedText::Follow() {
    Localization* loc = Package();
    if (loc && !listener_) {
        // The package may outlive this label's object; the weak reference guards the call.
        Ref<LocalizedText> self(this);
        listener_ = loc->AddListener([self] {
            if (LocalizedText* t = self.Get()) t->Localize();
        });
        registeredWith_ = loc;
    }
    // The language may have changed while the label was hidden.
    Localize();
}

void LocalizedText::Unregister() {
    if (listener_ && registeredWith_ && Package() == registeredWith_) registeredWith_->RemoveListener(listener_);
    listener_ = 0;
    registeredWith_ = nullptr;
}

void LocalizedText::OnDestroy() { Unregister(); }

void LocalizedText::Localize() {
    Localization* loc = Package();
    Text* label = gameObject().GetComponent<Text>();
    if (!loc || !label || term.empty()) return;
    const std::string translation = loc->GetTerm(term);
    // One pass, so an argument that itself holds "{2}" (a key from a file) stays as it is.
    std::string text;
    for (std::size_t i = 0; i < translation.size(); ++i) {
        const std::size_t close = translation[i] == '{' ? translation.find('}', i) : std::string::npos;
        std::size_t n = 0;
        bool number = close != std::string::npos && close > i + 1 && close - i <= 3;
        for (std::size_t j = i + 1; number && j < close; ++j) {
            number = translation[j] >= '0' && translation[j] <= '9';
            n = n * 10 + static_cast<std::size_t>(translation[j] - '0');
        }
        if (number && n >= 1 && n <= args.size()) {
            text += args[n - 1];
            i = close;
        } else {
            text += translation[i];
        }
    }
    label->text = text + suffix;
}

}  // namespace zt
