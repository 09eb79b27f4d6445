// Compiled with the include roots that the engine's own files see: the engine and the ECS.
#if !__has_include("engine/Runtime.h") || !__has_include("ecs/World.h")
#error "the engine does not see itself or the ECS"
#endif
#if __has_include("game/core/GameBoot.h") || __has_include("app/GameMain.h") || __has_include("app/demos/Demos.h")
#error "the engine sees a layer above it"
#endif
