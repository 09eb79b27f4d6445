#pragma once

#include "engine/Runtime.h"
#include "engine/ads/AdsSdk.h"
#include "engine/analytics/OutsideServices.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/core/config/Config.h"
#include "game/services/AppLovin.h"
#include "game/services/NetServicesPrefab.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace Client::Test {

/// Ads settings that make every load fill after 0.5 s and every ad close after 3 s.
inline Engine::AdsSettings QuickAds() {
    Engine::AdsSettings s;
    s.seed = 1;
    s.initDelaySeconds = 0;
    for (Engine::AdFormatSettings* f : {&s.interstitial, &s.rewarded, &s.banner}) {
        f->latencyMin = f->latencyMax = 0.5f;
        f->durationSeconds = 3;
    }
    return s;
}

/// A runtime in a data folder of its own with the advertising SDK and the outside services installed
/// and the outside-services object built from its template; stepped by hand.
struct ServicesFixture {
    explicit ServicesFixture(const Engine::AdsSettings& ads = QuickAds(), int cooldown = 60) {
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("slingshot-services-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        const Engine::Status ready = runtime.GetPaths().Init(folder, "content");
        EXPECT_TRUE(ready) << ready.Err().Text();
        config.adsConfig.applovin.sdkKey = "test-key";
        config.adsConfig.applovin.android = {"inter-android", "video-android", "banner-android"};
        config.adsConfig.applovin.ios = {"inter-ios", "video-ios", "banner-ios"};
        config.adsConfig.interstitialCooldownInSeconds = cooldown;
        sdk = &Engine::AdsSdk::Install(runtime, ads, true);
        services = &Engine::OutsideServices::Install(runtime, ads.services, "test-run");
        listener = Engine::Log::AddListener([this](Engine::LogLevel, std::string_view text) {
            timedLog.emplace_back(runtime.GetTime().time, std::string(text));
        });
    }
    ~ServicesFixture() {
        Engine::Log::RemoveListener(listener);
        runtime.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// Instantiates the outside-services object, kept across loads as the start-up does.
    AppLovin& Start() {
        Engine::SceneObject& object = runtime.Scenes().Instantiate(prefab);
        runtime.Scenes().DontDestroyOnLoad(object);
        appLovin = object.GetBehaviour<AppLovin>();
        Frames(1);
        return *appLovin;
    }
    void Frames(int count, float gameDelta = 0.05f, float realDelta = -1) {
        for (int i = 0; i < count; ++i)
            runtime.Frame(gameDelta, realDelta < 0 ? gameDelta : realDelta, false);
    }
    /// Runs frames until `seconds` of engine time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.05))); }
    double Time() const { return const_cast<Engine::Runtime&>(runtime).GetTime().time; }

    /// Every reported event as parsed JSON, in file order.
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> events;
        std::ifstream in(services->reporter.File());
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::ordered_json::parse(line));
        return events;
    }
    /// "name result" of each event, e.g. "video_ads_available success".
    std::vector<std::string> EventResults() const {
        std::vector<std::string> out;
        for (const auto& e : Events())
            out.push_back(e["name"].get<std::string>() + (e["params"].contains("result")
                                                              ? " " + e["params"]["result"].get<std::string>()
                                                              : ""));
        return out;
    }
    /// Engine times of the log lines that start with `prefix`.
    std::vector<double> TimesOf(std::string_view prefix) const {
        std::vector<double> times;
        for (const auto& [time, text] : timedLog)
            if (text.rfind(prefix, 0) == 0)
                times.push_back(time);
        return times;
    }

    Engine::LogCapture log;
    std::filesystem::path folder;
    Config config;
    Engine::Template prefab = NetServicesPrefab(config);
    Engine::Runtime runtime;
    Engine::AdsSdk* sdk = nullptr;
    Engine::OutsideServices* services = nullptr;
    AppLovin* appLovin = nullptr;
    std::vector<std::pair<double, std::string>> timedLog;
    int listener = 0;
};

} // namespace Client::Test
