#include "content/ShownTogether.hpp"

namespace zt {

void ShownTogether::Apply(bool shown) {
    for (const Ref<SceneObject>& m : members)
        if (SceneObject* o = m.Get()) o->SetActive(shown);
}

}  // namespace zt
