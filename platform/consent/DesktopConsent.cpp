/*
 * An information update marks the form as required when no consent string is stored. Showing the
 * form then holds the callback until AnswerForm stores a string and posts that callback. When no
 * form is needed, the callback is posted at once.
 */
#include "platform/consent/DesktopConsent.hpp"

#include <utility>

namespace zt {

DesktopConsent::DesktopConsent(SharedPreferences& prefs, Poster postToMainThread)
    : prefs_(prefs), post_(std::move(postToMainThread)) {}

void DesktopConsent::Reset() {
    prefs_.Remove(kAdditionalConsentKey);
    answered_ = false;
}

void DesktopConsent::RequestInfoUpdate(const ConsentRequest& request, Done onUpdated) {
    lastRequest_ = request;
    // A string stored empty counts the same as none.
    formRequired_ = prefs_.GetString(kAdditionalConsentKey).empty();
    post_([done = std::move(onUpdated)] {
        if (done) done(std::nullopt);
    });
}

void DesktopConsent::LoadAndShowFormIfRequired(Done onDismissed) {
    if (!formRequired_ || answered_) {
        post_([done = std::move(onDismissed)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    // A second request while the form is open replaces the first's callback.
    formShowing_ = true;
    pending_ = std::move(onDismissed);
}

bool DesktopConsent::CanRequestAds() const { return answered_ || !formRequired_; }

void DesktopConsent::AnswerForm(bool accept) {
    if (!formShowing_) return;
    formShowing_ = false;
    answered_ = true;
    prefs_.PutString(kAdditionalConsentKey, accept ? kAcceptString : kDeclineString);
    // exchange leaves pending_ empty, so a held callback is handed over once.
    post_([done = std::exchange(pending_, nullptr)] {
        if (done) done(std::nullopt);
    });
}

}  // namespace zt
