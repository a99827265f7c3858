/*
 * Hands the whole game object, not just this component, to the engine's destroy.
 */
#include "frontend/loadingcustom.h"

#include "platform/core/Engine.h"

void loadingcustom::LoadIT() { engine().destroy(&gameObject()); }
