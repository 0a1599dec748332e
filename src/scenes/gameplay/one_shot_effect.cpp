#include "scenes/gameplay/one_shot_effect.h"

#include "platform/core/game_object.h"
#include "platform/render/particles.h"

namespace rb::scenes {

OneShotEffect::OneShotEffect() { bind("PlayedOut", &OneShotEffect::PlayedOut); }

void OneShotEffect::onEnable() {
    const Particles* fx = gameObject().getComponent<Particles>();
    if (!fx) return;
    // A switch-off from elsewhere leaves the last call pending: it must not cut this burst short.
    cancelInvoke("PlayedOut");
    invoke("PlayedOut", fx->duration + fx->lifetime);
}

void OneShotEffect::PlayedOut() { gameObject().setActive(false); }

}  // namespace rb::scenes
