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
    if (!loc || !label) return;
    label->text = loc->GetTerm(term) + suffix;
}

}  // namespace zt
