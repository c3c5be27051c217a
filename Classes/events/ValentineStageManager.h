#pragma once
// The Valentine collection: hearts collected on the machines that take part.
// A stage manager: created on first use and kept for the life of the process. Unlike the other managers
// it is attached together with the scene of the machine, since it puts its bar into that scene.

#include <string>

#include "stage/StageManager.h"

namespace qx {
class Scene;
}  // namespace qx

class ValentineStageManager : public StageManager {
public:
    static ValentineStageManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "ValentineStageManager"; }

    using StageManager::registerStageManager;
    virtual void registerStageManager(qx::Scene* scene);
    // The scene it was attached with last; not retained (the scene graph owns it).
    qx::Scene* getRegisteredScene() const { return _scene; }

private:
    ValentineStageManager() = default;

    qx::Scene* _scene = nullptr;
};
