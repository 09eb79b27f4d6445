#pragma once

namespace Engine {
class ContentLibrary;
class SceneManager;
} // namespace Engine

/// "RagdollDemo": the launched units' rag-dolls of the content thrown over a field, left to lie
/// and stood up again, over and over; for looking at them, not part of the game.
void RegisterRagdollDemo(Engine::SceneManager& scenes, const Engine::ContentLibrary& library);
