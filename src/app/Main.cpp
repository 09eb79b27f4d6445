/*
 * Chooses what to run by an exact match of the first argument, and plays the game when none fits.
 * A tool receives its own name as argv[0]; the game receives only its options.
 */
#include "app/BalanceTool.h"
#include "app/ContentTool.h"
#include "app/GameMain.h"
#include "app/SaveTool.h"
#include "app/SoundTool.h"

#include <string_view>

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "save")
        return RunSaveTool(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "content")
        return RunContentTool(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "balance")
        return RunBalanceTool(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "sounds")
        return RunSoundTool(argc - 1, argv + 1);
    return RunGame(argc - 1, argv + 1);
}
