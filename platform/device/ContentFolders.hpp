#pragma once
// Where the game's authored files are. An installed game keeps them beside its binary, in
// <exe dir>/../share/zoomtail (data/ and art/, laid out as the source tree's content/), so it
// runs from any folder with no settings. A binary in a build folder has no such folder next to
// it and reads the environment's folder, else the source tree's.
#include <string>

namespace zt {

// The folder of the running program (from /proc/self/exe), "" when the system does not say.
std::string ExecutableFolder();

// `sub` ("data", "art" or "sim") of the installed content root beside `exeFolder` when that root is a
// folder; else `envValue` when set and not empty; else `sourceRoot`/`sub`. A whole root is
// chosen, never half of one: a damaged install reports its missing files rather than mixing
// in another copy's.
std::string ChooseContentFolder(const std::string& exeFolder, const char* envValue, const std::string& sourceRoot,
                                const std::string& sub);

// ChooseContentFolder for the running program, the environment variable `envName` and this
// source tree's content/.
std::string ContentFolder(const std::string& sub, const char* envName);

}  // namespace zt
