#pragma once

/// Runs the game with its command-line options (without the program name); returns the exit status.
int RunGame(int argc, char** argv);
