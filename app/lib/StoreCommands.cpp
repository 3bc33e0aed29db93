/*
 * Scripts how the simulated store ends a purchase, or reports what it is waiting for. The one
 * handler talks straight to the running game's store and keeps no state itself.
 */
#include "app/lib/StoreCommands.hpp"

#include <string>
#include <vector>

#include "platform/store/SimulatedStore.hpp"

namespace zt {
namespace {
std::string Purchase(HeadlessDriver& d, const std::vector<std::string>& a) {
    const char* usage = "error: usage: purchase ok|cancel|fail, purchase";
    if (!d.game()) return "error: no game";
    SimulatedStore& s = d.game()->shopStore();
    using Next = SimulatedStore::Next;
    if (a.size() == 1) {
        // Indexed by the value of Next, so the order must follow that enum, from "player" at 0 to
        // "fail" at 3.
        static const char* names[] = {"player", "ok", "cancel", "fail"};
        return (s.Waiting() ? "waiting " + s.WaitingProduct() : std::string("none")) + ", next " +
               names[static_cast<int>(s.NextOutcome())];
    }
    if (a.size() != 2) return usage;
    if (a[1] == "ok") s.SetNext(Next::Confirm);
    else if (a[1] == "cancel") s.SetNext(Next::Cancel);
    else if (a[1] == "fail") s.SetNext(Next::Fail);
    else return usage;
    return "ok";
}
}  // namespace

void AddStoreCommands(HeadlessDriver& driver) { driver.AddCommand("purchase", Purchase); }

}  // namespace zt
