// libFuzzer target of the save reader: any bytes are read without a crash, and whatever reads as a saved
// state is written back in the game's layout and reads back the same.
#include "game/core/save/NrbfReader.h"
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveService.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    (void)Tavrine::NrbfReader::Read(bytes);

    Engine::Result<Client::SaveService> state = Tavrine::SaveFormatter::Deserialize(bytes);
    if (!state)
        return 0;
    std::vector<std::uint8_t> written = Tavrine::SaveFormatter::Serialize(*state);
    Engine::Result<Client::SaveService> again = Tavrine::SaveFormatter::Deserialize(written);
    if (!again || Tavrine::SaveFormatter::Serialize(*again) != written)
        std::abort();
    return 0;
}
