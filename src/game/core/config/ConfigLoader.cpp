#include "game/core/config/ConfigLoader.h"

#include "game/core/config/ConfigRecords.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace Client {
namespace {

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    std::size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return fmt::format("line {}, column {}", line, column + 1);
}

} // namespace

bool ConfigLoader::Load(const std::filesystem::path& contentDir, Config& config, std::string& error) {
    std::filesystem::path path = contentDir / fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open the configuration file", path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), config, error);
}

bool ConfigLoader::Parse(std::string_view text, std::string_view file, Config& config, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = fmt::format("{}: {}: not valid JSON ({})", file,
                            LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0), e.what());
        return false;
    }
    try {
        PlayerLockItems items;
        Config read;
        ConfigNode(json, "", file).ReadObject([&](ConfigObject& root) {
            root.Required("playerLockItems").ReadObject([&](ConfigObject& assets) {
                for (const auto& [name, value] : assets.Node().Json().items()) {
                    auto item = std::make_shared<PlayerLockItemConfig>();
                    Read(*assets.Member(name), *item);
                    items.emplace(name, std::move(item));
                }
            });
            Read(root.Required("config"), read, items);
        });
        config = std::move(read);
        return true;
    } catch (const ConfigError& e) {
        error = e.message;
        return false;
    }
}

} // namespace Client
