#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/ads/AdCreative.h"
#include "platform/ads/AdSize.h"

namespace platform::ads {

// The patch of screen a banner owns. Its SDK object fills it from the
// network thread; the AdScreen draws it on the main thread, and the player
// may dismiss it until the next fill.
class BannerSurface {
public:
    BannerSurface(AdPosition position, AdSize size) : position_(position), size_(size) {}

    struct View {
        bool shown = false;  // filled, not hidden, not dismissed, not retired
        AdCreative creative;
        std::uint64_t fills = 0;  // rises with every fill
    };

    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

    void fill(const AdCreative& creative) {
        std::lock_guard<std::mutex> lock(mutex_);
        creative_ = creative;
        dismissed_ = false;
        ++fills_;
    }
    void setHidden(bool hidden) {
        std::lock_guard<std::mutex> lock(mutex_);
        hidden_ = hidden;
    }
    void dismiss() {
        std::lock_guard<std::mutex> lock(mutex_);
        dismissed_ = true;
    }
    void retire() {
        std::lock_guard<std::mutex> lock(mutex_);
        retired_ = true;
    }
    bool retired() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return retired_;
    }
    View view() const {
        std::lock_guard<std::mutex> lock(mutex_);
        View v;
        v.shown = creative_.has_value() && !hidden_ && !dismissed_ && !retired_;
        if (creative_) v.creative = *creative_;
        v.fills = fills_;
        return v;
    }

    // Called on the main thread when the player taps the strip; set once,
    // before the surface is handed to the screen.
    std::function<void()> onClick;

private:
    const AdPosition position_;
    const AdSize size_;
    mutable std::mutex mutex_;
    std::optional<AdCreative> creative_;
    bool hidden_ = false;
    bool dismissed_ = false;
    bool retired_ = false;
    std::uint64_t fills_ = 0;
};

}  // namespace platform::ads
