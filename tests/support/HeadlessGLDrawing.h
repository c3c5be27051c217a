#pragma once
// A headless EGL context made current and the GL renderer's backend made on it, as quorvex_host --gl makes them
// before the game starts (the game's programs then compile with the driver), and both taken down in the order
// GL needs: the renderer back to software, the backend, the built-in programs (which hold GL objects of the
// context), then the context. For the GL tests and the GL frame benchmark.
//
// Mesa's shader cache is off for them: it lives in the user's ~/.cache, so a test would compile or not by what
// earlier runs left there, and once it holds entries LeakSanitizer's check at the process's end crashes in a
// process that drew with GL (the sanitizer tree's second run on a machine failed so).

#include <cstdlib>
#include <memory>
#include <string>

#include "renderer/GLBackend.h"
#include "renderer/GLProgram.h"
#include "renderer/HeadlessGLContext.h"
#include "renderer/Renderer.h"
#include "renderer/ShaderCache.h"

namespace qxtest {

class HeadlessGLDrawing {
public:
    HeadlessGLDrawing() {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        _context.reset(qx::HeadlessGLContext::create(&_whyNot));
        if (!_context) return;
        _backend = qx::GLBackend::create();
        if (!_backend) _whyNot = "the GL renderer does not start";
    }
    ~HeadlessGLDrawing() {
        qx::Renderer::getInstance()->useGL(nullptr);
        delete _backend;
        qx::GLProgram::setCompileWithGL(false);
        qx::ShaderCache::destroyInstance();
        _context.reset();
    }
    HeadlessGLDrawing(const HeadlessGLDrawing&) = delete;
    HeadlessGLDrawing& operator=(const HeadlessGLDrawing&) = delete;

    bool hasContext() const { return _context != nullptr; }
    // Null when no context can be had or the backend does not start (whyNot says which).
    qx::GLBackend* backend() const { return _backend; }
    const std::string& whyNot() const { return _whyNot; }

    // The device's pause and return: the context goes with every object in it, a new one is made current and the
    // backend rebuilds on it. False when no new context can be had.
    bool replaceContext() {
        _context.reset();
        _context.reset(qx::HeadlessGLContext::create());
        if (!_context) return false;
        _backend->contextRestored();
        return true;
    }

private:
    std::unique_ptr<qx::HeadlessGLContext> _context;
    qx::GLBackend* _backend = nullptr;
    std::string _whyNot;
};

}  // namespace qxtest
