#pragma once
// The endless environment list's screen: chooses the chapter of the coming endless run and
// starts it, keeping the game type the sub-mode screen set.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

struct Gameplay_Missons;
struct ChapterSelection;

class EndlessManager : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<EndlessManager> instance;

    Gameplay_Missons* endlessSelection = nullptr;
    ChapterSelection* chapterSelection = nullptr;
    Handle<GameObject> cars;  // the menu's car display, hidden on this screen
    Handle<GameObject> loading;
    Handle<Text> currentCointxt;

    static constexpr float kLoadDelay = 0.15f;

    EndlessManager();
    void start() override;
    void onEnable() override;

    void OnEnvSelect(int i);
    void PlayBtnClick();
    void NextScene();
};

}  // namespace rb::game
