#pragma once
// The debug scene's two requests, to the test address (setting server.apiTestUrl).
// EchoRequest is posted and is its own reply; ReceiptTestRequest is a GET answered by a
// ReceiptTestResponse packet.
#include <string>

#include "net/api_manager.h"
#include "net/api_test_packets.h"

namespace Brevik::Api {

// The test address from the settings.
std::string ApiTestUrl();

class EchoRequest : public ApiRequestBase<EchoRequest, EchoRequest>,
                    public EchoFields,
                    public IApiResponse {
  public:
    static constexpr const char* kTypeName = "EchoRequest";
    std::string Url() const override { return ApiTestUrl(); }
    bool IsPost() const override { return true; }
    std::string TypeName() const override { return kTypeName; }
    void ApplyMeta(const ApiResponseMeta&) override {}
};
constexpr auto EngFields(eng::codec::Tag<EchoRequest>) {
    return eng::codec::Fields(eng::codec::Base<EchoFields>);
}

class ReceiptTestResponse : public ReceiptTestResponseFields {};
constexpr auto EngFields(eng::codec::Tag<ReceiptTestResponse>) {
    return eng::codec::Fields(eng::codec::Base<ReceiptTestResponseFields>);
}

class ReceiptTestRequest : public ApiRequestBase<ReceiptTestRequest, ReceiptTestResponse>,
                           public ReceiptTestFields {
  public:
    static constexpr const char* kTypeName = "ReceiptTestRequest";
    std::string Url() const override { return ApiTestUrl(); }
    std::string TypeName() const override { return kTypeName; }
};
constexpr auto EngFields(eng::codec::Tag<ReceiptTestRequest>) {
    return eng::codec::Fields(eng::codec::Base<ReceiptTestFields>);
}

}  // namespace Brevik::Api
