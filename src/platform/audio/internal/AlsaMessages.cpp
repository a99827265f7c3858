#include "platform/audio/internal/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform::audio {
namespace {

// ALSA's own signature (alsa/error.h), so that no ALSA header is needed.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                              ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

std::mutex gMutex;
int gCount = 0;
std::string gFirst;

extern "C" void onAlsaMessage(const char*, int, const char*, int, const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(gMutex);
    if (gCount++ == 0) gFirst = text;
}

}  // namespace

void AlsaMessages::capture() {
    static const bool installed = [] {
        // Loaded here, it is the same library OpenAL loads later; it stays
        // loaded so the handler outlives every user.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(&onAlsaMessage) == 0;
    }();
    (void)installed;
}

std::string AlsaMessages::takeSummary() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gCount == 0) return {};
    std::string line = "audio: the sound library reported " + std::to_string(gCount) +
                       (gCount == 1 ? " problem: " : " problems, the first: ") + gFirst;
    gCount = 0;
    gFirst.clear();
    return line;
}

}  // namespace platform::audio
