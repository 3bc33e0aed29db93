#pragma once
// Where the game keeps its files on this machine.
#include <string>

namespace zt {

// $XDG_DATA_HOME/zoomtail when that is an absolute path, else $HOME/.local/share/zoomtail
// (the account's home from the password database when HOME is unset). Empty when no
// home folder can be found at all.
std::string DefaultDataFolder();

// Creates the folder and any missing parents (mode 0700). True when the folder exists
// afterwards; otherwise false with a message naming the folder in *error.
bool EnsureFolder(const std::string& folder, std::string* error);

}  // namespace zt
