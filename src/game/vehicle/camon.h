#pragma once
// Keeps another camera object switched on exactly while its own object is on.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class camon : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> scene_cam;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace rb::game
