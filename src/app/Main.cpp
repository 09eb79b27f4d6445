#include "app/GameMain.h"

#include <string_view>

int main(int argc, char** argv) {
    return RunGame(argc - 1, argv + 1);
}
