/*
 * Turns game events into named records with typed parameters and passes them to the cloud backend
 * through Send. Without a backend an event is dropped, not queued.
 */
#include "net/analytics_logger.h"

#include <string>
#include <utility>

#include "data/game_context.h"
#include "net/cloud_backend.h"
#include "platform/cloud/analytics.h"
#include "platform/cloud/backend.h"

namespace Brevik {

namespace {

void Send(eng::cloud::AnalyticsEvent event) {
    if (auto* backend = GameContext::CloudBackend().GetBackend())
        backend->Analytics().LogEvent(event);
}

}  // namespace

void AnalyticsLogger::LogBossBattle(int map, bool win) {
    Send({"BossBattle", {{"map", std::int64_t{map}}, {"win", std::int64_t{win ? 1 : 0}}}});
}

void AnalyticsLogger::LogDefenceBattle(int map, bool win) {
    Send({"DefenceBattle", {{"map", std::int64_t{map}}, {"win", std::int64_t{win ? 1 : 0}}}});
}

void AnalyticsLogger::LogShowAds(std::string_view kind) {
    // The text is copied into a string, so the event does not depend on the caller's buffer.
    Send({"ShowAds", {{"kind", std::string(kind)}}});
}

void AnalyticsLogger::LogStageProgress(int map, int stage) {
    Send({"StageProgress", {{"map", std::int64_t{map}}, {"stage", std::int64_t{stage}}}});
}

}  // namespace Brevik
