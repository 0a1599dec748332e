#pragma once
// The challenge list's screen: marks the chosen course and starts its run.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rb::game {

struct ChallengeSelection;

class ChallengeManager : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<ChallengeManager> instance;

    ChallengeSelection* challengeSelection = nullptr;
    Handle<GameObject> loading;
    std::vector<Handle<Image>> buttons;           // the course buttons' images
    std::vector<Handle<GameObject>> highlighter;  // same index
    Handle<Text> currentCointxt;

    static constexpr float kLoadDelay = 0.15f;

    ChallengeManager();
    void awake() override;
    void start() override;

    void OnChallengeSelect(int i);
    void PlayBtnClick();
    void NextScene();
};

}  // namespace rb::game
