#pragma once
// One entry of the master-data version manifest: the data versions for an app version.
#include <string>

#include "platform/codec/fields.h"

namespace Brevik::Data {

struct DataMasterVersionPair {
    std::string app;
    std::string master;
    std::string localize;

    DataMasterVersionPair() = default;
    DataMasterVersionPair(std::string app, std::string master, std::string localize)
        : app(std::move(app)), master(std::move(master)), localize(std::move(localize)) {}
    bool operator==(const DataMasterVersionPair&) const = default;
};
ENG_FIELDS(DataMasterVersionPair, app, master, localize);

}  // namespace Brevik::Data
