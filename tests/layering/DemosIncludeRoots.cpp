// Compiled with the include roots that the demos' own files see: the demos and the engine.
#if !__has_include("app/demos/Demos.h") || !__has_include("engine/Runtime.h")
#error "the demos do not see themselves or the engine"
#endif
#if __has_include("game/core/GameBoot.h") || __has_include("app/GameMain.h")
#error "the demos see the game or the executable"
#endif
