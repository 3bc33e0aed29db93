#pragma once
// What the hub reads of the remote parameters. The remote configuration, a feature above
// the run loop, implements it, so the hub can hold it without knowing that feature.
#include <cstdint>

#include "platform/engine/Component.hpp"

namespace zt {

class RemoteParameters : public Component {
public:
    // The daily-reward window variant in force (0 until parameters arrive).
    virtual int32_t DailyVariant() const = 0;
};

}  // namespace zt
