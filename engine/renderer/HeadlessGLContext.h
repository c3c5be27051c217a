#pragma once
// An OpenGL ES 2 context without a window, for the desktop host and the tests: Mesa's surfaceless EGL
// platform when the driver has it, else a 1x1 pbuffer on the default display. Made current on the calling
// thread by create(); the GL renderer then draws into framebuffer objects of its own. On a device the Java
// half's GL surface makes the context instead and nothing here is used.

#include <string>

namespace qx {

class HeadlessGLContext {
public:
    // Null (with the reason in whyNot) when no EGL display or ES 2 context can be had.
    static HeadlessGLContext* create(std::string* whyNot = nullptr);
    ~HeadlessGLContext();

    // Makes this context current again (after another was); false when EGL refuses.
    bool makeCurrent();
    // "surfaceless" or "pbuffer", and the driver's GL_RENDERER string.
    const std::string& describe() const { return _description; }

    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

private:
    HeadlessGLContext() = default;

    void* _display = nullptr;
    void* _context = nullptr;
    void* _surface = nullptr;
    std::string _description;
};

}  // namespace qx
