/*
 * Shows or hides one notice object as the store's error text changes. The constructor creates it
 * inactive under the canvas, and Follow later picks its wording and switches it on or off. Without
 * a canvas the reference stays empty and Follow does nothing.
 */
#include "app/lib/SaveNotice.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace zt {

SaveNotice::SaveNotice(Engine& engine, const Template& tmpl) {
    SceneObject* canvas = engine.FindPath("Canvas");
    if (!canvas) return;  // a bare scene: the log line is all there is
    SceneObject* notice = engine.Instantiate(tmpl, *canvas);
    notice->SetActive(false);
    notice_.Set(notice);
}

// Goes by the wording of the store's message: if that phrase changed there, a full disk would get
// the general term.
const char* SaveNotice::TermFor(const std::string& storeError) {
    return storeError.find("the disk is full") != std::string::npos ? "SaveFailedDiskFull" : "SaveFailed";
}

void SaveNotice::Follow(const std::string& storeError) {
    SceneObject* notice = notice_.Get();
    if (!notice) return;
    if (!storeError.empty()) {
        if (SceneObject* label = notice->Find("Label")) {
            if (auto* text = label->GetComponent<LocalizedText>()) {
                text->term = TermFor(storeError);
                text->Localize();
            }
        }
    }
    notice->SetActive(!storeError.empty());
}

}  // namespace zt
