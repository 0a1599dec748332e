#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rb {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "' has sample rate " + std::to_string(sampleRate_));
    length_ = static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
    const double count = std::round(std::max(0.0, static_cast<double>(seconds)) * std::max(sampleRate, 0));
    return create(std::move(name), std::vector<float>(static_cast<std::size_t>(count), 0.f), sampleRate);
}

}  // namespace rb
