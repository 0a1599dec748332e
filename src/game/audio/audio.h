#pragma once
#include "platform/core/references.h"
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace rb::game::KorrinPkg {

// One per process: clicks when the player touches a user-interface element and switches the
// music between the menu tune and the gameplay tune.
class Audio : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<Audio> Instance;  // the first one created

    Handle<AudioSource> clip;   // plays the click
    Handle<AudioSource> music;  // plays the tunes
    std::shared_ptr<AudioClip> menuMusic;
    std::shared_ptr<AudioClip> gameplayMusic;

    Audio();
    void awake() override;
    void start() override;
    void update() override;

    // For scene events: puts the tune of the active scene on `music` and plays it.
    void SetMusic();

private:
    bool isRegistered() const { return Instance.get() == this; }
};

}  // namespace rb::game::KorrinPkg
