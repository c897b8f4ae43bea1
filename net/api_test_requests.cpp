/*
 * Looks up the address both test requests use, with a loopback address as the fallback.
 */
#include "net/api_test_requests.h"

#include "data/game_settings.h"

namespace Brevik::Api {

std::string ApiTestUrl() {
    return GameSettings::Current().settings().GetString("server.apiTestUrl",
                                                        "http://127.0.0.1:8080/api/test");
}

}  // namespace Brevik::Api
