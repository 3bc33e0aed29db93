/*
 * Lets a driver script set remote parameters, start a fetch and ask which window is open. Both
 * handlers look up what they need in the running game's engine on each call and answer with an
 * error when it is absent, so nothing is kept between commands.
 */
#include "app/lib/RemoteAndWindowCommands.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "platform/remote_config/FakeRemoteConfigService.hpp"
#include "retention/ButtonWindowSetControl.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {
namespace {
std::string Err(const std::string& why) { return "error: " + why; }

std::string Remote(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (!d.game()) return Err("no game");
    Engine& engine = d.game()->engine();
    if (a.size() == 2 && a[1] == "fetch") {
        RemoteConfig* rc = engine.Find<RemoteConfig>();
        if (!rc) return Err("no remote configuration in the scene");
        rc->CallTest();
        return "ok";
    }
    if (a.size() != 3) return Err("usage: remote NAME VALUE | remote fetch");
    // The cast gives null for a different service as well as for none, so a value can only be set
    // on the fake.
    auto* fake = dynamic_cast<FakeRemoteConfigService*>(engine.Find<RemoteConfigService>());
    if (!fake) return Err("remote parameters can only be set on the fake service");
    int64_t value = 0;
    const std::string& v = a[2];
    auto r = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be one number: "12a" stops before the end, and a value past 64 bits sets
    // ec. from_chars takes a leading minus, but no plus sign or blank.
    if (v.empty() || r.ec != std::errc{} || r.ptr != v.data() + v.size()) return Err("not a 64-bit integer: " + v);
    fake->SetRemoteValue(a[1], value);
    return "ok";
}

std::string Window(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 1) return Err("usage: window");
    if (!d.game()) return Err("no game");
    ButtonWindowSetControl* bar = d.game()->engine().Find<ButtonWindowSetControl>();
    if (!bar) return Err("no window bar in the scene");
    const int index = bar->OpenWindowIndex();
    return index < 0 ? std::string("none") : std::to_string(index);
}
}  // namespace

void AddRemoteAndWindowCommands(HeadlessDriver& driver) {
    driver.AddCommand("remote", Remote);
    driver.AddCommand("window", Window);
}

}  // namespace zt
