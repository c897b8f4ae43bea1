#pragma once
// BackendLogRecord: the play-log record kept under "log/<uid>" (each write replaces it).
#include <cstdint>
#include <string>

#include "platform/codec/fields.h"

namespace Brevik {

struct BackendLogRecord {
    std::string uid;
    std::string log;
    std::string param1;
    std::string param2;
    std::int64_t ts = 0;
    bool operator==(const BackendLogRecord&) const = default;
};

constexpr auto EngFields(eng::codec::Tag<BackendLogRecord>) {
    using D = BackendLogRecord;
    using eng::codec::Member;
    return eng::codec::Fields(Member("uid", &D::uid), Member("log", &D::log),
                              Member("param1", &D::param1), Member("param2", &D::param2),
                              Member("ts", &D::ts));
}

}  // namespace Brevik
