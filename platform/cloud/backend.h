#pragma once
// The cloud backend the game talks to: one object per run giving its services. The game
// codes against this interface only, so a hosted backend can replace the local one.
#include <functional>

#include "platform/cloud/analytics.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/cloud_error.h"
#include "platform/cloud/database.h"
#include "platform/cloud/functions.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/remote_config.h"
#include "platform/cloud/storage.h"

namespace eng::cloud {

class Backend {
  public:
    virtual ~Backend() = default;

    // Whether the services can be used on this device; completes later.
    virtual void CheckDependencies(std::function<void(const Error&)> done) = 0;

    virtual cloud::Auth& Auth() = 0;
    virtual cloud::Database& Database() = 0;
    virtual cloud::Storage& Storage() = 0;
    virtual cloud::RemoteConfig& RemoteConfig() = 0;
    virtual cloud::Analytics& Analytics() = 0;
    virtual cloud::Messaging& Messaging() = 0;
    virtual cloud::Functions& Functions() = 0;
};

}  // namespace eng::cloud
