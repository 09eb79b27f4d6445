/*
 * Checks that an AlsaMessages object collects ALSA's complaints in Lines() while it lives, and
 * that they reach stderr again once it is destroyed. OpenMissingDevice provokes a complaint and
 * returns the captured stderr, so an empty result means that nothing was printed. The last test
 * follows the same path through SdlMixerDevice::Open, whose error text has to carry ALSA's reason.
 */
#include "engine/audio/AlsaMessages.h"

#include "engine/audio/SdlMixerDevice.h"

#include <alsa/asoundlib.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace Engine {
namespace {

/// Asks ALSA for a device no machine has, which makes it complain; returns what reached stderr.
std::string OpenMissingDevice() {
    testing::internal::CaptureStderr();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "slingshot_no_such_device", SND_PCM_STREAM_PLAYBACK, 0) == 0)
        snd_pcm_close(pcm);
    return testing::internal::GetCapturedStderr();
}

TEST(AlsaMessagesTest, KeepsWhatAlsaWouldPrintUntilItIsGone) {
    {
        const AlsaMessages alsa;
        EXPECT_EQ(OpenMissingDevice(), "");
        ASSERT_FALSE(alsa.Lines().empty());
        EXPECT_NE(alsa.Lines().front().find("slingshot_no_such_device"), std::string::npos)
            << alsa.Lines().front();
        EXPECT_EQ(alsa.Lines().front().find("ALSA lib"), std::string::npos) << "no prefix";
    }
    EXPECT_NE(OpenMissingDevice().find("slingshot_no_such_device"), std::string::npos)
        << "ALSA prints on its own again";
    const AlsaMessages next;
    EXPECT_TRUE(next.Lines().empty()) << "each one starts empty";
}

TEST(AlsaMessagesTest, AMachineWithoutASoundCardGetsOneReasonAndNoAlsaLines) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", SLINGSHOT_TEST_DIR "/engine/audio/no-card.conf", 1);
    testing::internal::CaptureStderr();
    auto device = SdlMixerDevice::Open(8);
    const std::string printed = testing::internal::GetCapturedStderr();
    // Removed before the assertions: ASSERT_FALSE returns from the test when it fails and would
    // leave both variables set for later tests in this process.
    unsetenv("ALSA_CONFIG_PATH");
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(device) << "the default device of the test configuration does not exist";
    EXPECT_EQ(printed, "");
    EXPECT_NE(device.Err().found.find("(ALSA: "), std::string::npos) << device.Err().Text();
}

} // namespace
} // namespace Engine
