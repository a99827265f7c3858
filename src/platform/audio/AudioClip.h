#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// A mono sound: float samples in -1..1 at a sample rate. Immutable once made;
// share it with shared_ptr. The id is unique in the process.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    static std::shared_ptr<AudioClip> create(std::string name, int sampleRate, std::vector<float> samples);
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int sampleRate,
                                                const std::vector<std::int16_t>& samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    float length() const;
    const std::vector<float>& samples() const { return samples_; }
    // Samples clamped to -1..1 and scaled to 16 bits.
    std::vector<std::int16_t> pcm16() const;
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    std::uint64_t id_;
};

}  // namespace platform::audio
