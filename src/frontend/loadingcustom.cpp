#include "frontend/loadingcustom.h"

#include "platform/Engine.h"

void loadingcustom::LoadIT() { engine().destroy(&gameObject()); }
