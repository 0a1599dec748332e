/*
 * Builds clips whose sample count, rate and length are fixed at construction, while the samples
 * themselves may come later. The factories return shared pointers, and samples() runs a deferred
 * clip's maker under a once_flag. ready_ turns true only after the samples are in place.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace rb {
namespace {
std::atomic<std::uint64_t> gNextId{1};

int checkedRate(const std::string& name, int sampleRate) {
    if (sampleRate <= 0)
        throw std::invalid_argument("audio clip '" + name + "' has sample rate " + std::to_string(sampleRate));
    return sampleRate;
}
}  // namespace

// name_ is filled first because checkedRate() reads it after the argument has been moved away, and
// the rate is checked before length_ divides by it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      ready_(true),
      count_(samples_.size()),
      sampleRate_(checkedRate(name_, sampleRate)),
      length_(static_cast<float>(static_cast<double>(count_) / sampleRate_)),
      id_(gNextId++) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Maker make)
    : name_(std::move(name)),
      make_(std::move(make)),
      ready_(!make_),
      count_(sampleCount),
      sampleRate_(checkedRate(name_, sampleRate)),
      length_(static_cast<float>(static_cast<double>(count_) / sampleRate_)),
      id_(gNextId++) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, std::size_t sampleCount, int sampleRate, Maker make) {
    return std::make_shared<AudioClip>(std::move(name), sampleCount, sampleRate, std::move(make));
}

std::shared_ptr<AudioClip> AudioClip::silence(std::string name, float seconds, int sampleRate) {
    // The maximum with 0 keeps a negative rate out of the count, so the constructor still throws
    // for it; 0.5 s at 22050 gives 11025 samples.
    const double count = std::round(std::max(0.0, static_cast<double>(seconds)) * std::max(sampleRate, 0));
    return create(std::move(name), std::vector<float>(static_cast<std::size_t>(count), 0.f), sampleRate);
}

const std::vector<float>& AudioClip::samples() const {
    // If make_ throws, call_once leaves the flag unset and the next caller tries again.
    std::call_once(made_, [this] {
        if (!ready_) {
            samples_ = make_();
            samples_.resize(count_, 0.f);
            make_ = nullptr;
        }
        ready_ = true;
    });
    return samples_;
}

bool AudioClip::ready() const { return ready_; }

}  // namespace rb
