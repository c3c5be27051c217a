/*
 * Opens an OpenGL ES 2 context that needs no window, trying Mesa's surfaceless platform before the
 * default display. create() goes from display to config to context, adds a 1x1 pbuffer only where
 * the display can't bind a context without a surface, and leaves the result current on the calling
 * thread. Each failed step returns null with a reason, and the object is built only after the last
 * step has passed. It then owns the context and the pbuffer, while the display stays shared.
 */
#include "renderer/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "base/Log.h"

namespace qx {
namespace {

// Matches whole names in a space-separated list, so a longer name that only starts with the wanted
// one doesn't count: "EGL_KHR_surfaceless_context" is not found in
// "EGL_KHR_surfaceless_context_x". A null list holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

std::string eglErrorText(const char* step) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step, static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

HeadlessGLContext* HeadlessGLContext::create(std::string* whyNot) {
    auto refuse = [whyNot](const std::string& reason) -> HeadlessGLContext* {
        if (whyNot) *whyNot = reason;
        log("HeadlessGLContext - no GL ES 2 context: %s", reason.c_str());
        return nullptr;
    };
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;
    // Asked without a display, EGL lists the client's own extensions, which must be known before a
    // platform is chosen. A null answer leads to the default display.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            surfaceless = display != EGL_NO_DISPLAY;
        }
    }
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) return refuse("no EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return refuse(eglErrorText("eglInitialize"));
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        eglTerminate(display);
        return refuse(eglErrorText("eglBindAPI"));
    }
    // The pbuffer bit is asked for on either display, because the need for a pbuffer is known only
    // further down.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the test of the count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
        eglTerminate(display);
        return refuse(eglErrorText("eglChooseConfig"));
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        return refuse(eglErrorText("eglCreateContext"));
    }
    EGLSurface surface = EGL_NO_SURFACE;
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    // A display of the surfaceless platform is not enough: binding a context with no surface is an
    // extension of its own. The default display may have it too, and the description then also
    // reads "surfaceless".
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            eglDestroyContext(display, context);
            eglTerminate(display);
            return refuse(eglErrorText("eglCreatePbufferSurface"));
        }
        surfaceless = false;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        // Read before the clean-up, whose EGL calls would replace the error code.
        const std::string reason = eglErrorText("eglMakeCurrent");
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        eglTerminate(display);
        return refuse(reason);
    }
    auto* made = new HeadlessGLContext();
    made->_display = display;
    made->_context = context;
    made->_surface = surface;
    // glGetString needs a current context, so this follows eglMakeCurrent.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    made->_description = std::string(surfaceless || surface == EGL_NO_SURFACE ? "surfaceless" : "pbuffer") + ", " +
                         (renderer ? renderer : "unknown renderer");
    return made;
}

HeadlessGLContext::~HeadlessGLContext() {
    if (!_display) return;
    // Unbinds only this context, so another one current on the thread stays bound. EGL puts off
    // destroying a context that is still current.
    if (eglGetCurrentContext() == _context) eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(_display, _surface);
    eglDestroyContext(_display, _context);
    // The display is shared by every context of the process: terminating it would end a second context too,
    // so it stays initialised (EGL counts nothing; a later create finds it again).
}

bool HeadlessGLContext::makeCurrent() {
    return _display && eglMakeCurrent(_display, _surface, _surface, _context);
}

}  // namespace qx
