#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

// A private X server (Xvfb) for tests and benchmarks that open a window. It
// picks a free display number itself (-displayfd), listens on no TCP port,
// and is killed when this object goes; while it lives DISPLAY names it.
class XvfbServer {
public:
    // Null with *error set when Xvfb is not on PATH or does not come up.
    static std::unique_ptr<XvfbServer> start(std::string* error, int width = 1280, int height = 720);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }

private:
    XvfbServer() = default;
    pid_t pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};
