#pragma once
// A mono sound held fully in memory as float samples in [-1, 1].
#include <vector>

namespace zt {

struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples;

    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / static_cast<double>(sampleRate) : 0.0;
    }
};

}  // namespace zt
