/*
 * Converts the advertisement enums to fixed names, and a show result back from its name.
 */
#include "platform/services/ad_types.h"

namespace eng::services {

std::string_view ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            return "Finished";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::RewardedVideo:
            return "RewardedVideo";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Unknown";
}

std::optional<ShowResult> ParseShowResult(std::string_view text) {
    // Compares against ToString, so both directions share one spelling; "finished" matches
    // nothing. A new result must be added to this list too.
    for (auto r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed})
        if (ToString(r) == text) return r;
    return std::nullopt;
}

}  // namespace eng::services
