#pragma once
// What the host tells development aids: whether this is a development start (the fps
// read-out shows) and whether the player named the data folder on the command line.
#include <string>

namespace zt {

struct DevelopmentMode {
    bool on = false;
    bool dataFolderGiven = false;  // a folder named explicitly, never the default one
    std::string dataFolder;
};

}  // namespace zt
