#pragma once
// A sound: mono float samples in [-1, 1] at a sample rate. Clips never change once made, so
// sources and the device share them freely.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace rb {

class AudioClip {
public:
    // Throws std::invalid_argument for a sample rate that is not positive.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples, int sampleRate);
    // A clip of silence `seconds` long (negative counts as 0); tests and placeholders use it.
    static std::shared_ptr<AudioClip> silence(std::string name, float seconds, int sampleRate = 22050);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    float length() const { return length_; }  // seconds

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    float length_;
};

}  // namespace rb
