/*
 * Keeps the current quality level and LOD bias in file-level globals and looks the level up in a
 * fixed table of presets. Setters bound what they store, level() clamps its index as well, and
 * reset(), registered with StaticState, restores Medium and a bias of 1.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/StaticState.h"

namespace platform::render {
namespace {

constexpr int kDefaultLevel = 1;
int gLevel = kDefaultLevel;
float gLodBias = 1.0f;

const std::vector<QualitySettings::Level>& levels() {
    static const std::vector<QualitySettings::Level> l = {
        {"Low", 0.5f, 0, false},
        {"Medium", 1.0f, 0, false},
        {"High", 1.0f, 4, true},
    };
    return l;
}

const StaticState::Registration kReset(&QualitySettings::reset);

}  // namespace

int QualitySettings::getQualityLevel() { return gLevel; }

void QualitySettings::setQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    gLevel = std::clamp(level, 0, levelCount() - 1);
}

const std::vector<std::string>& QualitySettings::names() {
    // Built once from the table in its order, so a name's position is its level index.
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const Level& l : levels()) out.push_back(l.name);
        return out;
    }();
    return n;
}

int QualitySettings::levelCount() { return static_cast<int>(levels().size()); }

const QualitySettings::Level& QualitySettings::level(int index) {
    return levels()[static_cast<std::size_t>(std::clamp(index, 0, levelCount() - 1))];
}

const QualitySettings::Level& QualitySettings::current() { return level(gLevel); }

float QualitySettings::lodBias() { return gLodBias; }
// Distances are divided by the bias, so it is kept above zero: 0 becomes 0.001.
void QualitySettings::setLodBias(float bias) { gLodBias = std::max(bias, 1e-3f); }

void QualitySettings::reset() {
    gLevel = kDefaultLevel;
    gLodBias = 1.0f;
}

}  // namespace platform::render
