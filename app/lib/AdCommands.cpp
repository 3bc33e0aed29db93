/*
 * Lets a text driver steer the simulated ad network and answer the consent form. The ad command
 * either describes what is on screen or sets how coming requests will turn out; it does not start
 * an ad itself. The consent command finds the window's button by its scene path and presses it, so
 * the answer takes the same route as a player's.
 */
#include "app/lib/AdCommands.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ad_mediation/SimulatedAdNetwork.hpp"
#include "platform/consent/DesktopConsent.hpp"
#include "platform/engine/Button.hpp"

namespace zt {
namespace {
std::string Err(const std::string& why) { return "error: " + why; }

std::string Ad(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (!d.game()) return Err("no game");
    SimulatedAdNetwork& n = d.game()->adNetwork();
    // The number of words picks the form: "ad" alone reports, two words set the next rewarded
    // outcome and three set the interstitial loads.
    if (a.size() == 1) {
        std::string out = "none";
        if (const std::optional<AdScreen> s = n.Showing()) {
            // Rounded up, so 4.2 seconds left reads as 5 and a running ad shows 0 only when no
            // time remains.
            out = std::string(s->rewarded ? "rewarded " : "interstitial ") +
                  std::to_string(static_cast<int>(std::ceil(static_cast<double>(s->secondsLeft))));
            if (s->earned) out += " earned";
        }
        return out + (n.BannerShown() ? ", banner on" : ", banner off");
    }
    if (a.size() == 2) {
        using Next = SimulatedAdNetwork::NextRewarded;
        if (a[1] == "earn") n.SetNextRewarded(Next::Earn);
        else if (a[1] == "close") n.SetNextRewarded(Next::Close);
        else if (a[1] == "unavailable") n.SetNextRewarded(Next::Unavailable);
        else return Err("usage: ad earn|close|unavailable, ad inter ready|fail, ad");
        return "ok";
    }
    if (a.size() == 3 && a[1] == "inter" && (a[2] == "ready" || a[2] == "fail")) {
        n.SetInterstitialFails(a[2] == "fail");
        return "ok";
    }
    return Err("usage: ad earn|close|unavailable, ad inter ready|fail, ad");
}

std::string Consent(HeadlessDriver& d, const std::vector<std::string>& a) {
    // With other words refused here, the path choice below can take anything but "accept" to mean
    // "decline".
    if (a.size() != 2 || (a[1] != "accept" && a[1] != "decline")) return Err("usage: consent accept|decline");
    if (!d.game()) return Err("no game");
    Engine& e = d.game()->engine();
    // An open form and a button on screen are separate conditions, so each has its own error and a
    // script can tell "nothing to answer" from "try again after a frame".
    if (!d.game()->consent().FormShowing()) return Err("no consent window is open");
    SceneObject* o = e.FindPath(a[1] == "accept" ? "AdLayer/ConsentWindow/Panel/Accept" : "AdLayer/ConsentWindow/Panel/Decline");
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    // The window shows on the frame after the form opens.
    if (!b || !e.Press(*b)) return Err("the consent window is not on screen yet");
    return "ok";
}
}  // namespace

void AddAdCommands(HeadlessDriver& driver) {
    driver.AddCommand("ad", Ad);
    driver.AddCommand("consent", Consent);
}

}  // namespace zt
