#pragma once
#include "platform/core/references.h"
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace rb::game {

// The sources and clips of a scene that plays effects, with one-call operations for the common
// ones. Other components play its clips on its sources directly, and mute or pause the sources.
class SoundsManager : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<SoundsManager> instance;  // the one created last

    Handle<AudioSource> audioSource;  // one-shot effects
    Handle<AudioSource> EngineSource;  // engine loop; keeps its scene volume
    Handle<AudioSource> bgSource;
    Handle<AudioSource> boosterSource;
    Handle<AudioSource> pickUpSource;

    std::shared_ptr<AudioClip> InClip;
    std::shared_ptr<AudioClip> OutClip;
    std::shared_ptr<AudioClip> BtnSound;
    std::shared_ptr<AudioClip> TickSound;
    std::shared_ptr<AudioClip> Right;
    std::shared_ptr<AudioClip> Left;
    std::shared_ptr<AudioClip> Purchase;
    std::shared_ptr<AudioClip> Sensitivity;
    std::shared_ptr<AudioClip> crashSound;
    std::shared_ptr<AudioClip> PassCarSound;
    std::shared_ptr<AudioClip> prefectSound;
    std::shared_ptr<AudioClip> BrakeSound;
    std::shared_ptr<AudioClip> resumesound;
    std::shared_ptr<AudioClip> carPurchaseSound;
    std::shared_ptr<AudioClip> startGamesound;
    std::shared_ptr<AudioClip> BoosterpickupSound;
    std::shared_ptr<AudioClip> CoinPickUpSound;

    SoundsManager();  // binds the operations by name for scene events
    void awake() override;
    void start() override;

    void InSound();
    void OutSound();
    void BtnClickSound();
    void OnTickSound();
    void RightSound();
    void LeftSound();
    void PurchaseSound();
    void SensitivitySound();
    void CrashSoundFunc();
    void EngineSoundFunc();
    void PassCarSoundFunc();
    void StartGameSound();

private:
    void playOnEffects(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace rb::game
