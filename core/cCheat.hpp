#pragma once
// Development aid: fills the currencies at every start of the development scene. It
// overwrites the player's gold and diamonds, so it runs only on a data folder named
// explicitly and refuses (with a log line) anywhere else.
#include "platform/engine/Component.hpp"

namespace zt {

class cCheat : public Component {
    ZT_COMPONENT(cCheat)
public:
    static constexpr int kDiamond = 999999;
    static constexpr int kGoldCoin = 99999999;
    void Start() override;
    bool Ran() const { return ran_; }

private:
    bool ran_ = false;
};

}  // namespace zt
