#pragma once
// The debug scene's two test packets, one wire definition for the game and the local
// service (its test address): EchoRequest is posted and answered as it came; a
// ReceiptTestRequest is a GET answered by a ReceiptTestResponse packet.
#include <cstdint>
#include <string>
#include <vector>

#include "net/api_codes.h"
#include "net/api_packets.h"
#include "platform/codec/fields.h"

namespace Brevik::Api {

struct EchoObject {
    ApiErrorCode code = ApiErrorCode::NONE;
    std::string msg;
    std::int64_t requestId = 0;
    bool isNewSession = false;
};
ENG_FIELDS(EchoObject, code, msg, requestId, isNewSession);

struct EchoFields {
    std::string message;
    EchoObject nestedObject;
    bool flag = false;
    std::vector<EchoObject> listedObject = {EchoObject{ApiErrorCode::NONE, {}, 1, false},
                                            EchoObject{ApiErrorCode::NONE, {}, 2, false}};
};
ENG_FIELDS(EchoFields, message, nestedObject, flag, listedObject);

struct ReceiptTestFields {
    int value = 0;
};
ENG_FIELDS(ReceiptTestFields, value);

class ReceiptTestResponseFields : public ApiResponsePacket {
  public:
    int value = 0;
};
constexpr auto EngFields(eng::codec::Tag<ReceiptTestResponseFields>) {
    using eng::codec::Member;
    return eng::codec::Fields(
        eng::codec::Base<ApiResponsePacket>,
        Member("value", &ReceiptTestResponseFields::value)
            .Key(ApiResponsePacket::START_SUBCLASS_MSG_PACK_MEMBER_ID));
}

}  // namespace Brevik::Api
