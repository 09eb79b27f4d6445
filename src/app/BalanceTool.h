#pragma once

/// `slingshot balance [--levels A-B] [--passes N] [--skill S] [--seeds K] [--out DIR]
/// [--content-dir DIR]` (`argv[0]` is "balance"): plays the levels headless with the bot and writes
/// the balance report; returns the exit status.
int RunBalanceTool(int argc, char** argv);
