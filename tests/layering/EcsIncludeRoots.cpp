// Compiled with the include roots that the ECS's own files see: the ECS alone.
#if !__has_include("ecs/World.h")
#error "the ECS does not see itself"
#endif
#if __has_include("engine/Runtime.h") || __has_include("game/core/GameBoot.h") || __has_include("app/GameMain.h")
#error "the ECS sees a layer above it"
#endif
