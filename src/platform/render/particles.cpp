#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace rb {
namespace {
std::vector<Particles*> gActive;
}

const std::vector<Particles*>& Particles::active() { return gActive; }

void Particles::play() {
    playing_ = true;
    time_ = 0.f;
    elapsed_ = prewarm && loop ? lifetime : 0.f;
}

void Particles::stop() {
    playing_ = false;
    time_ = 0.f;
    elapsed_ = 0.f;
}

void Particles::onEnable() {
    gActive.push_back(this);
    if (playOnEnable) play();
}

void Particles::onDisable() {
    std::erase(gActive, this);
    stop();
}

void Particles::update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    elapsed_ += Time::deltaTime();
    if (loop && duration > 0.f) {
        if (time_ >= duration) time_ = std::fmod(time_, duration);
        return;
    }
    // What it threw out in its `duration` lives on and fades: it is over when the last has.
    if (time_ >= duration + std::max(lifetime, 0.f)) stop();
}

}  // namespace rb
