/*
 * Checks JSON values and converts them to C++ and glm types. Load reports failure by its result
 * and `error`, while the readers throw Error with the JSON path they were given, to which Vector
 * adds the index of a bad element. Nothing is kept between calls.
 */
#include "engine/render/ContentJson.h"

#include "engine/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace Engine::ContentJson {

bool Load(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error))
        return false;
    // With exceptions off, bad syntax gives a discarded value, which is then left in `out`.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = file.string() + ": is not valid JSON";
        return false;
    }
    return true;
}

// The result points into `j`, so it is good only while `j` lives and stays unchanged.
const nlohmann::json* Member(const nlohmann::json& j, const std::string& path, const char* key,
                             bool required) {
    if (!j.is_object()) {
        throw Error(path.empty() ? "/" : path, "must be an object");
    }
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required) {
            throw Error(path + "/" + key, "is missing");
        }
        return nullptr;
    }
    return &*it;
}

float Number(const nlohmann::json& j, const std::string& path) {
    if (!j.is_number()) {
        throw Error(path, "must be a number");
    }
    return j.get<float>();
}

int Integer(const nlohmann::json& j, const std::string& path) {
    // A number written as 3.0 is refused too, since the parser stores it as a float.
    if (!j.is_number_integer()) {
        throw Error(path, "must be an integer");
    }
    return j.get<int>();
}

bool Boolean(const nlohmann::json& j, const std::string& path) {
    if (!j.is_boolean()) {
        throw Error(path, "must be true or false");
    }
    return j.get<bool>();
}

std::string String(const nlohmann::json& j, const std::string& path) {
    if (!j.is_string()) {
        throw Error(path, "must be a string");
    }
    return j.get<std::string>();
}

namespace {

template <int N> glm::vec<N, float> Vector(const nlohmann::json& j, const std::string& path) {
    if (!j.is_array() || j.size() != N) {
        throw Error(path, "must be an array of " + std::to_string(N) + " numbers");
    }
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        v[i] = Number(j[static_cast<std::size_t>(i)], path + "/" + std::to_string(i));
    }
    return v;
}

} // namespace

glm::vec2 Vec2(const nlohmann::json& j, const std::string& path) {
    return Vector<2>(j, path);
}
glm::vec3 Vec3(const nlohmann::json& j, const std::string& path) {
    return Vector<3>(j, path);
}

glm::vec4 Color(const nlohmann::json& j, const std::string& path) {
    if (j.is_array()) {
        // Three numbers get alpha 1; an array of another length goes to Vector<4>, which refuses
        // all but four.
        if (j.size() == 3) {
            return {Vector<3>(j, path), 1};
        }
        return Vector<4>(j, path);
    }
    // A value that is not a string becomes empty text and fails the length test below.
    const std::string text = j.is_string() ? j.get<std::string>() : std::string();
    const bool hex = text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (text.size() != 7 && text.size() != 9) {
        throw Error(path, "must be a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }
    if (text[0] != '#' || !hex) {
        throw Error(path, "must be a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }
    glm::vec4 color{1};
    // Seven characters give three rounds and leave alpha at 1, nine give four. "#ff8000" is read
    // as ff, 80 and 00: 1, 128 / 255 = 0.502 and 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        color[static_cast<int>(i)] =
            static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
    }
    return color;
}

} // namespace Engine::ContentJson
