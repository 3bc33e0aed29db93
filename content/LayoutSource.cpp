#include "content/LayoutSource.hpp"
