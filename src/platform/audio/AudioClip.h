#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// A mono sound at a sample rate, made from float samples in -1..1 and kept
// as the 16-bit samples every mixer plays (half the memory of floats).
// Immutable once made; share it with shared_ptr. The id is unique in the
// process.
class AudioClip {
public:
    // Samples are clamped to -1..1; a sample that is not a number reads 0.
    AudioClip(std::string name, int sampleRate, const std::vector<float>& samples);
    static std::shared_ptr<AudioClip> create(std::string name, int sampleRate,
                                             const std::vector<float>& samples);
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, int sampleRate,
                                                std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return pcm_.size(); }
    // Seconds at pitch 1.
    float length() const;
    // The samples in -1..1.
    std::vector<float> samples() const;
    // Samples scaled to 16 bits (full scale 32767).
    const std::vector<std::int16_t>& pcm16() const { return pcm_; }
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> pcm);

    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> pcm_;
    std::uint64_t id_;
};

}  // namespace platform::audio
