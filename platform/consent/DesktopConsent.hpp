#pragma once
// The desktop's consent framework. An information update finds a form required while no
// additional-consent string is stored; the form is the game's consent window (the host draws
// it while FormShowing()), and the player's answer writes the string into the default shared
// preferences: accepting lists provider 2878, declining lists none.
#include <memory>

#include "platform/consent/ConsentService.hpp"
#include "platform/consent/SharedPreferences.hpp"

namespace zt {

class DesktopConsent final : public ConsentService {
public:
    static constexpr const char* kAcceptString = "2~2878.1301.2506~dv.";
    static constexpr const char* kDeclineString = "2~~dv.";

    DesktopConsent(SharedPreferences& prefs, Poster postToMainThread);

    void Reset() override;
    void RequestInfoUpdate(const ConsentRequest& request, Done onUpdated) override;
    void LoadAndShowFormIfRequired(Done onDismissed) override;
    bool CanRequestAds() const override;
    bool FormShowing() const override { return formShowing_; }
    void AnswerForm(bool accept) override;

    const ConsentRequest& LastRequest() const { return lastRequest_; }

private:
    SharedPreferences& prefs_;
    Poster post_;
    ConsentRequest lastRequest_;
    bool formRequired_ = false;
    bool formShowing_ = false;
    bool answered_ = false;
    Done pending_;
};

}  // namespace zt
