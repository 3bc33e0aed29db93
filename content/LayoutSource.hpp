#pragma once
// Marks the root of an object tree built from a layout file, so tools and messages can name
// the file a window came from.
#include <string>

#include "platform/engine/Component.hpp"

namespace zt {

class LayoutSource : public Component {
    ZT_COMPONENT(LayoutSource)
public:
    std::string file;  // the layout's name under content/data/layouts
};

}  // namespace zt
