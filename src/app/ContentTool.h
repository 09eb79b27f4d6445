#pragma once

/// `slingshot content check [--content-dir DIR]`: loads and checks the content the way the game does and
/// exits non-zero on the first error. `argv[0]` is the word "content". Returns the process exit status.
int RunContentTool(int argc, char** argv);
