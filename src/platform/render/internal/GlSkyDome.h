#pragma once

#include <epoxy/gl.h>

namespace platform::render {

// The untextured sky as a dome of directions round the eye, its gradient
// worked out at each vertex and blended across the facets: a few hundred
// vertices instead of a power and a square root at every pixel. Its rings
// crowd round the horizon, where the gradient turns fastest, and one lies
// on it. Drawn at the far plane; make and use it with a context current.
class GlSkyDome {
public:
    GlSkyDome();
    ~GlSkyDome();
    GlSkyDome(const GlSkyDome&) = delete;
    GlSkyDome& operator=(const GlSkyDome&) = delete;

    // Issues the draw (the caller has bound the dome program and its uniforms).
    void draw() const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLsizei vertices_ = 0;
};

}  // namespace platform::render
