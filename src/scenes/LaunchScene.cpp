#include "scenes/LaunchScene.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// Says once that the launch scene is running; the splash of the front end
// replaces this object.
class LaunchGreeter : public platform::ComponentOf<LaunchGreeter> {
public:
    void onStart() override { platform::Log::info("Vantage launch scene ready"); }
};

}  // namespace

void LaunchScene::build(platform::Engine& engine) {
    engine.createObject("Launch")->addComponent<LaunchGreeter>();
}
