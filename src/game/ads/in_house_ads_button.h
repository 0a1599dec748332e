#pragma once
// A promotion button that shows the maker's games in turn, one every 3 s of real time (also while
// the game clock stands), and opens the shown game's store page when pressed. Each opening starts
// again from the first game.
#include <vector>

#include "game/ads/promotion.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rb {
class Button;
class Image;
class Text;
}  // namespace rb

namespace rb::game {

class InHouseAdsButton : public Component {
public:
    std::vector<GamesData> gamesData;  // at least one entry
    Handle<Image> nonAnimatingImage;
    Handle<Text> GameName;

    void onEnable() override;
    void start() override;
    void onDisable() override;
    void listReferences(ReferenceList& refs) const override;

    void ButtonURL();
    int currentIndex() const { return currentIndex_; }

    static constexpr float kShowSeconds = 3.f;  // real time

private:
    Routine rotation();
    void show(int index);

    int currentIndex_ = 0;
    Handle<Button> adsButton;
};

}  // namespace rb::game
