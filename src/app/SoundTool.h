#pragma once

/// `slingshot sounds make [--content-dir DIR]`: renders every sound effect and music track defined
/// under audio/ of the content folder into audio/rendered/, the files the game plays. `argv[0]` is
/// the word "sounds". Returns the process exit status.
int RunSoundTool(int argc, char** argv);
