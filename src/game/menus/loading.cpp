#include "game/menus/loading.h"

#include "platform/core/engine.h"

namespace rb::game {

Loading::Loading() { bind("ShowAd", &Loading::ShowAd); }

void Loading::start() {
    Handle<Loading> self(this);
    filler->tweenFill(1.f, kFillSeconds).realTime().onComplete([self] {
        if (Loading* l = self.get()) l->ShowAd();
    });
}

// Despite its name no ad is shown here: the menu scene follows the bar.
void Loading::ShowAd() { gameObject().engine().loadSceneAsync(1); }

void Loading::listReferences(ReferenceList& refs) const {
    refs("filler", filler);
}

}  // namespace rb::game
