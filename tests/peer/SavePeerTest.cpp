// Both directions against the standard BinaryFormatter of Mono: the peer reads every file the game writes,
// and the game reads every file the peer writes, for an assortment of saved states.
#include "game/core/save/SaveFormatter.h"
#include "game/core/save/SaveService.h"
#include "game/core/save/SaveUtility.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sstream>

namespace Client {
namespace {

// An unset variable reads as empty, because building a string from a null pointer is not allowed.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// Runs a command and returns its standard output; fails the test when it exits non-zero.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        // The failure is recorded without stopping the test, so the caller gets an empty string.
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    // Reads until the pipe gives nothing more, so a command with long output is never left waiting
    // on a full pipe when it is closed.
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    // Waits for the command to end. The status is 0 only after a normal exit with code 0, so both
    // an error code and a crash fail the check.
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
}

// Single quotes keep the shell from splitting or expanding a path; the text itself must not
// contain one.
std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

/// A state whose parts all exist with every field zero, as the peer's program starts its own.
SaveService AllPartsZero() {
    SaveService state;
    state.CreateMissingParts();
    // Replaces whatever count a new part starts with, so a case's assignments alone decide it; the
    // "fresh" case, for instance, asks for 2.
    state.playerSaves->openUnitsCount = 0;
    return state;
}

// Applies one "key=value" assignment to the state. Order matters to the caller: a field can be set
// only while its part exists, so nothing may follow for a part already set to null. Setting the
// amount also clears the dirty flag, which is why the cases list "moneyService._amount=250" before
// "moneyService.isDirty=true".
void Apply(SaveService& state, const std::string& assignment) {
    std::size_t eq = assignment.find('=');
    std::string key = assignment.substr(0, eq);
    std::string value = assignment.substr(eq + 1);
    bool flag = value == "true";
    // The three words become 0 because stoi would throw on them. Any other value must be a number
    // that fits an int, down to -2147483648.
    std::int32_t number = value == "true" || value == "false" || value == "null" ? 0 : std::stoi(value);
    // A key without a field name drops the whole part, whatever stands after the equals sign.
    if (key == "moneyService")
        state.moneyService.reset();
    else if (key == "upgradeSaves")
        state.upgradeSaves.reset();
    else if (key == "levelSaves")
        state.levelSaves.reset();
    else if (key == "playerSaves")
        state.playerSaves.reset();
    else if (key == "netServiceSaves")
        state.netServiceSaves.reset();
    else if (key == "moneyService.isDirty")
        state.moneyService->isDirty = flag;
    else if (key == "moneyService._amount")
        state.moneyService->SetAmount(number), state.moneyService->isDirty = false;
    else if (key == "upgradeSaves.unitsLevel")
        state.upgradeSaves->unitsLevel = number;
    else if (key == "upgradeSaves.hpLevel")
        state.upgradeSaves->hpLevel = number;
    else if (key == "upgradeSaves.damageLevel")
        state.upgradeSaves->damageLevel = number;
    else if (key == "levelSaves.level")
        state.levelSaves->level = number;
    else if (key == "playerSaves.openUnitsCount")
        state.playerSaves->openUnitsCount = number;
    else if (key == "playerSaves.experience")
        state.playerSaves->experience = number;
    else if (key == "netServiceSaves.isGdrpFirstShow")
        state.netServiceSaves->isGdrpFirstShow = flag;
    else
        ADD_FAILURE() << "unknown key " << key;
}

/// The state in the peer's "part.field=value" lines.
std::string Describe(const SaveService& state) {
    // The result is compared with the peer's output as plain text, so the order of the fields,
    // their spelling and the line ends all have to match. A missing part gives a single null line
    // in place of its fields.
    std::ostringstream out;
    // Written as words because a stream prints a bool as 1 or 0 by default.
    auto flag = [](bool value) { return value ? "true" : "false"; };
    if (!state.moneyService)
        out << "moneyService=null\n";
    else
        out << "moneyService.isDirty=" << flag(state.moneyService->isDirty)
            << "\nmoneyService._amount=" << state.moneyService->Amount() << "\n";
    if (!state.upgradeSaves)
        out << "upgradeSaves=null\n";
    else
        out << "upgradeSaves.unitsLevel=" << state.upgradeSaves->unitsLevel
            << "\nupgradeSaves.hpLevel=" << state.upgradeSaves->hpLevel
            << "\nupgradeSaves.damageLevel=" << state.upgradeSaves->damageLevel << "\n";
    if (!state.levelSaves)
        out << "levelSaves=null\n";
    else
        out << "levelSaves.level=" << state.levelSaves->level << "\n";
    if (!state.playerSaves)
        out << "playerSaves=null\n";
    else
        out << "playerSaves.openUnitsCount=" << state.playerSaves->openUnitsCount
            << "\nplayerSaves.experience=" << state.playerSaves->experience << "\n";
    if (!state.netServiceSaves)
        out << "netServiceSaves=null\n";
    else
        out << "netServiceSaves.isGdrpFirstShow=" << flag(state.netServiceSaves->isGdrpFirstShow) << "\n";
    return out.str();
}

// The name becomes part of the exchanged file's name. The assignments are used twice, applied to a
// state here and passed to the peer as arguments, so both sides build from the same list.
struct PeerCase {
    const char* name;
    std::vector<std::string> assignments;
};

const std::vector<PeerCase>& Cases() {
    // Built once on first use and shared by both tests. Between them the cases cover present and
    // absent parts and both ends of the 32-bit range.
    static const std::vector<PeerCase> cases = {
        {"fresh", {"playerSaves.openUnitsCount=2"}},
        {"assorted",
         {"moneyService._amount=250", "moneyService.isDirty=true", "upgradeSaves.unitsLevel=3",
          "upgradeSaves.hpLevel=7", "upgradeSaves.damageLevel=1", "levelSaves.level=4",
          "playerSaves.openUnitsCount=5", "playerSaves.experience=60",
          "netServiceSaves.isGdrpFirstShow=true"}},
        {"no-player", {"moneyService._amount=90", "levelSaves.level=12", "playerSaves=null"}},
        {"sparse",
         {"moneyService=null", "levelSaves=null", "netServiceSaves=null", "upgradeSaves.hpLevel=2"}},
        {"extremes",
         {"moneyService._amount=-2147483648", "upgradeSaves.unitsLevel=2147483647", "upgradeSaves.hpLevel=-1",
          "levelSaves.level=1000000", "playerSaves.experience=-99", "moneyService.isDirty=false",
          "netServiceSaves.isGdrpFirstShow=false"}},
        {"all-null",
         {"moneyService=null", "upgradeSaves=null", "levelSaves=null", "playerSaves=null",
          "netServiceSaves=null"}},
    };
    return cases;
}

class SavePeerTest : public testing::Test {
protected:
    void SetUp() override {
        // A missing setting fails the test instead of skipping it, so a run without the peer can't
        // pass unnoticed.
        ASSERT_FALSE(_peer.empty()) << "SLINGSHOT_SAVE_PEER names the compiled peer";
        ASSERT_FALSE(_files.empty()) << "SLINGSHOT_PEER_FILES names the folder for the exchanged files";
        std::filesystem::create_directories(_files);
    }

    // The arguments go to the shell as they are, so callers quote their paths first.
    std::string Peer(const std::string& arguments) const {
        return RunCommand(Quote(_mono) + " " + Quote(_peer) + " " + arguments);
    }

    static SaveService StateOf(const PeerCase& c) {
        SaveService state = AllPartsZero();
        for (const std::string& assignment : c.assignments)
            Apply(state, assignment);
        return state;
    }

    // Without the variable, the shell looks for plain "mono" on its search path.
    std::string _mono = Env("SLINGSHOT_MONO").empty() ? "mono" : Env("SLINGSHOT_MONO");
    std::string _peer = Env("SLINGSHOT_SAVE_PEER");
    std::filesystem::path _files = Env("SLINGSHOT_PEER_FILES");
};

TEST_F(SavePeerTest, ThePeerReadsEveryFileTheGameWrites) {
    for (const PeerCase& c : Cases()) {
        SaveService state = StateOf(c);
        std::filesystem::path file = _files / (std::string("game-") + c.name + ".gs");
        std::vector<std::uint8_t> bytes = Tavrine::SaveFormatter::Serialize(state);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the peer opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_EQ(Peer("read " + Quote(file.string())), Describe(state)) << c.name;
    }
}

/// The bytes of a stream with the name of its binary library cut out (header 17 bytes, then the record's
/// type, identifier and the name's one-byte length).
std::vector<std::uint8_t> WithoutLibraryName(std::vector<std::uint8_t> bytes) {
    // Comes to 22, the index of the name's length byte.
    constexpr std::size_t nameLength = 17 + 1 + 4;
    // A length of 0x80 or more would continue into a second byte, so the name couldn't be cut by
    // reading one. Such a stream, or one too short to hold a length, gives an empty result.
    if (bytes.size() <= nameLength || bytes[nameLength] >= 0x80)
        return {};
    // Removes the length byte along with the name: a length of 5 takes out six bytes, 22 to 27.
    bytes.erase(bytes.begin() + nameLength, bytes.begin() + nameLength + 1 + bytes[nameLength]);
    return bytes;
}

TEST_F(SavePeerTest, TheGameReadsEveryFileThePeerWritesAndWritesTheSameLayout) {
    for (const PeerCase& c : Cases()) {
        std::filesystem::path file = _files / (std::string("peer-") + c.name + ".gs");
        std::string arguments = "write " + Quote(file.string());
        for (const std::string& assignment : c.assignments)
            arguments += " " + assignment;
        // The output isn't needed, but a non-zero exit still fails the test inside RunCommand.
        Peer(arguments);

        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Engine::Result<SaveService> read = Tavrine::SaveUtility::Read(file);
        // Stops here on failure, because the lines below dereference the result.
        ASSERT_TRUE(read.Ok()) << c.name << ": " << read.Err().Text();
        SaveService expected = StateOf(c);
        EXPECT_EQ(Describe(*read), Describe(expected)) << c.name;
        // Equal fields don't prove an equal layout, so the bytes are compared too, with the
        // library name left out on both sides.
        EXPECT_EQ(WithoutLibraryName(Tavrine::SaveFormatter::Serialize(expected)), WithoutLibraryName(bytes))
            << c.name;
    }
}

} // namespace
} // namespace Client
