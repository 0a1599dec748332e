#pragma once
// A sound: mono float samples in [-1, 1] at a sample rate. Clips never change once made, so
// sources and the device share them freely; a device keeps its copy by id() and lets it go when
// the clip is gone.
//
// A deferred clip knows its length at once and makes its samples on the first samples() call
// (from any thread; a second caller waits for the first). Headless nothing asks for samples, so
// the game's synthesised sounds cost nothing there; a device asks when it first plays one.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rb {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    using Maker = std::function<std::vector<float>()>;

    // Throws std::invalid_argument for a sample rate that is not positive.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Maker make);
    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples, int sampleRate);
    // `make` gives the samples when they are first needed; a result of another length is cut
    // or padded with silence to `sampleCount`.
    static std::shared_ptr<AudioClip> deferred(std::string name, std::size_t sampleCount, int sampleRate, Maker make);
    // A clip of silence `seconds` long (negative counts as 0); tests and placeholders use it.
    static std::shared_ptr<AudioClip> silence(std::string name, float seconds, int sampleRate = 22050);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const;
    // The samples are made (always, for a clip that is not deferred).
    bool ready() const;
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return count_; }
    float length() const { return length_; }  // seconds
    // Unique for the process; never reused, unlike an address.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    mutable std::vector<float> samples_;
    mutable Maker make_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_;
    std::size_t count_;
    int sampleRate_;
    float length_;
    std::uint64_t id_;
};

}  // namespace rb
