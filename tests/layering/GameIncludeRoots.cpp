// Compiled with the include roots that the game's own files see: the game, the engine and the ECS.
#if !__has_include("game/core/GameBoot.h") || !__has_include("engine/Runtime.h") || !__has_include("ecs/World.h")
#error "the game does not see itself, the engine or the ECS"
#endif
#if __has_include("app/GameMain.h") || __has_include("app/demos/Demos.h")
#error "the game sees the executable or its demos"
#endif
