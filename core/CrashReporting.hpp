#pragma once
// The crash-report service as the game sees it: the platform's own interface, one definition.
#include "platform/crash_report/CrashReporting.hpp"
