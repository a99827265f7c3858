#pragma once

#include <string>

namespace platform::audio {

// ALSA, the sound library under OpenAL on Linux, prints its complaints
// straight to standard error (a dozen lines when no sound device exists).
// capture() hands them to us instead; the mixer then logs them as one line.
// Without ALSA on the machine both do nothing.
class AlsaMessages {
public:
    // Installs the handler (once per process; later calls do nothing).
    static void capture();
    // One line about the messages since the last call ("" when none), and
    // starts counting anew.
    static std::string takeSummary();
};

}  // namespace platform::audio
