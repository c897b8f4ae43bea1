#pragma once
// Values shared by the advertisement formats.
#include <optional>
#include <string>
#include <string_view>

namespace eng::services {

// How a shown advertisement ended for the viewer.
enum class ShowResult { Finished, Skipped, Failed };

enum class AdFormat { RewardedVideo, Interstitial, Banner };

// What a watched rewarded video pays, as the network configures it.
struct AdReward {
    std::string type;
    double amount = 0;
};

enum class BannerPosition { Top, Bottom };

std::string_view ToString(ShowResult result);
std::string_view ToString(AdFormat format);
// "Finished", "Skipped", "Failed" (exact case); nullopt for anything else.
std::optional<ShowResult> ParseShowResult(std::string_view text);

}  // namespace eng::services
