#pragma once
// The advertising consent framework: stored consent information, an information update, a
// consent form when one is required, and whether ads may be requested. Callbacks are never run
// inline: they go through the poster the implementation was given (the main-thread queue).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zt {

struct ConsentError {
    int code = 0;
    std::string message;
};

enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceIds;
};

class ConsentService {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Done = std::function<void(std::optional<ConsentError>)>;

    virtual ~ConsentService() = default;

    // Forgets the stored consent information (the additional-consent string included).
    virtual void Reset() = 0;
    virtual void RequestInfoUpdate(const ConsentRequest& request, Done onUpdated) = 0;
    // Shows the consent form when the last update said one is required; onDismissed runs when
    // the player has answered, or at once (posted) when no form was needed.
    virtual void LoadAndShowFormIfRequired(Done onDismissed) = 0;
    virtual bool CanRequestAds() const = 0;

    // The consent form as the desktop shows it: open until the player answers.
    virtual bool FormShowing() const { return false; }
    virtual void AnswerForm(bool /*accept*/) {}
};

// The key the consent framework writes its additional-consent list under.
inline constexpr const char* kAdditionalConsentKey = "IABTCF_AddtlConsent";

}  // namespace zt
