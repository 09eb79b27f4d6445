#include "engine/core/Log.h"

int main() {
    Engine::Log::Info("Slingshot");
    return 0;
}
