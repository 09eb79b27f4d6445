#pragma once

/// `slingshot save show|set KEY=VALUE...|reset [--data-dir DIR]`: reads and changes the saved state for
/// players' support and testers. `argv[0]` is the word "save". Returns the process exit status.
int RunSaveTool(int argc, char** argv);
