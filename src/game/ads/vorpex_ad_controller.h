#pragma once
// The one talker to the ad network. Screens that offer a reward write their request code into
// `Option` and then ask for a rewarded video; the controller grants the reward by that code once
// the video has been watched. Without a network no video is ever ready, so nothing is granted.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb::game {

class VorpexAdController : public Component {
public:
    static inline Handle<VorpexAdController> Instance;

    int Option = 0;  // reward request code of the last requester

    void awake() override;

    // Shows the ready rewarded video; with none ready the requester's screen stays as it was.
    void ShowRewardAd();

protected:
    // The network layer answers these; with no network there is never a video to show.
    virtual bool isRewardedReady() const { return false; }
    virtual void showRewarded() {}
    virtual void requestRewarded() {}
};

}  // namespace rb::game
