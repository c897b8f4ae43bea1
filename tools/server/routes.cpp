// Every command of the local service, in one table.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/app_uid.h"
#include "net/ak_records.h"
#include "net/api_codec.h"
#include "net/api_enum_maps.h"
#include "net/api_meta.h"
#include "net/api_test_packets.h"
#include "platform/codec/json_record.h"
#include "platform/crypto/guid.h"
#include "tools/server/brevik_server.h"

namespace Brevik::Server {

namespace {

using Network::ResponseCode;
constexpr std::size_t kMaxCouponIdLength = 64;

void ReplyJson(httplib::Response& res, const nlohmann::json& body) {
    res.status = 200;
    res.set_content(body.dump(), "application/json");
}

nlohmann::json CouponReply(ResponseCode code, std::optional<int> gem = std::nullopt) {
    nlohmann::json j{{"result", static_cast<int>(code)}, {"request", 0}, {"result_message", ""}};
    if (gem) j["gem"] = *gem;
    return j;
}

// The single value of a form field; nullopt when missing or repeated.
std::optional<std::string> Field(const httplib::Request& req, const std::string& name) {
    if (req.get_param_value_count(name) != 1) return std::nullopt;
    return req.get_param_value(name);
}

void UseCoupon(BrevikServer& server, const httplib::Request& req, httplib::Response& res) {
    const std::string token(Network::APIHeaderNames::Token);
    if (!req.has_header(token.c_str()) || req.get_header_value(token.c_str()) != server.settings().token)
        return ReplyJson(res, CouponReply(ResponseCode::CLIENT_FAIL));
    // The record's own members name the form's fields.
    Network::APIUseCouponReq record{std::nullopt};
    record.platform.reset();
    eng::codec::ForEachField<Network::APIUseCouponReq>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::member_type;
        if constexpr (std::is_same_v<M, std::optional<std::string>>)
            record.*(f.member) = Field(req, std::string(f.name));
    });
    if (!record.deviceId || !AppUid::IsValid(*record.deviceId) || !record.coupon_id ||
        record.coupon_id->empty() || record.coupon_id->size() > kMaxCouponIdLength)
        return ReplyJson(res, CouponReply(ResponseCode::INVALID_REQUEST_DATA));
    const std::string& device = *record.deviceId;
    const std::string& code = *record.coupon_id;
    const std::string requestIdName(Network::APIHeaderNames::RequestId);
    const std::string requestId =
        req.has_header(requestIdName.c_str()) ? req.get_header_value(requestIdName.c_str()) : "";
    if (!requestId.empty())
        if (auto earlier = server.uses().FindByRequest(device, requestId))
            return ReplyJson(res, CouponReply(ResponseCode::SUCCESS, earlier->gem));
    const Coupon* coupon = nullptr;
    for (const auto& c : server.coupons)
        if (c.code == code) coupon = &c;
    if (!coupon) return ReplyJson(res, CouponReply(ResponseCode::COUPON_NOT_FOUND));
    const auto now = server.Now();
    if (now < coupon->from || now >= coupon->to)
        return ReplyJson(res, CouponReply(ResponseCode::COUPON_PERIOD));
    if (server.uses().Used(device, code)) return ReplyJson(res, CouponReply(ResponseCode::COUPON_USED));
    try {
        server.uses().Add({device, code, requestId, coupon->gems, now});
    } catch (const std::exception&) {
        server.Log("coupon_uses.json could not be written");
        return ReplyJson(res, CouponReply(ResponseCode::SYSTEM_ERROR));
    }
    ReplyJson(res, CouponReply(ResponseCode::SUCCESS, coupon->gems));
}

// --- the debug request layer's test address ---

struct Packet {
    Api::PacketProtocolCode protocol = Api::PacketProtocolCode::JSON;
    Api::PacketEncryptCode encrypt = Api::PacketEncryptCode::OFF;
    std::optional<Api::CipherKey> cipher;
};

Packet PacketOf(const BrevikServer& server, const httplib::Request& req) {
    Packet p;
    if (auto v = ApiEnumMaps::FindProtocol(req.get_header_value("packet-protocol"))) p.protocol = *v;
    if (auto v = ApiEnumMaps::FindEncrypt(req.get_header_value("packet-encrypt"))) p.encrypt = *v;
    if (!server.settings().aesKey.empty())
        p.cipher = Api::CipherKey::FromTexts(server.settings().aesKey,
                                             Api::IvFromUid(req.get_header_value("uid")));
    return p;
}

void SetReplyHeaders(const BrevikServer& server, const Packet& p, httplib::Response& res) {
    res.set_header("packet-encrypt", std::string(*ApiEnumMaps::ToText(p.encrypt)));
    res.set_header("packet-protocol", std::string(*ApiEnumMaps::ToText(p.protocol)));
    res.set_header("time-zone-code", std::string(*ApiEnumMaps::ToText(server.settings().replyZone)));
    res.set_header("language-code", "en");
}

template <class T>
void ReplyPacket(const BrevikServer& server, const Packet& p, const T& value,
                 httplib::Response& res) {
    std::vector<std::uint8_t> body;
    try {
        body = Api::EncodePacket(value, p.protocol, p.encrypt, p.cipher ? &*p.cipher : nullptr);
    } catch (const std::exception&) {
        res.status = 400;
        return;
    }
    SetReplyHeaders(server, p, res);
    res.status = 200;
    res.set_content(std::string(body.begin(), body.end()),
                    p.protocol == Api::PacketProtocolCode::MSG_PACK ? "application/octet-stream"
                                                                     : "application/json;charset=UTF-8");
}

// The session step: fills info (new session, or the code of a failed check).
void CheckSession(BrevikServer& server, const httplib::Request& req, Api::ApiResponseInfo& info) {
    info.serverTime = server.Now();
    const std::string sessionId = req.get_header_value("session-id");
    const std::string token = req.get_header_value("token");
    std::lock_guard lock(server.sessionMutex);
    if (sessionId.empty()) {
        BrevikServer::Session s{eng::crypto::NewGuid()};
        info.isNewSession = true;
        info.sessionId = eng::crypto::NewGuid();
        info.token = s.token;
        server.sessions[info.sessionId] = s;
    } else if (auto it = server.sessions.find(sessionId); it == server.sessions.end()) {
        info.code = Api::ApiErrorCode::SESSION;
        info.msg = "unknown session";
    } else if (it->second.token != token) {
        info.code = Api::ApiErrorCode::TOKEN;
        info.msg = "wrong token";
    }
    const std::string debugCode = req.get_header_value("debug-error-code");
    if (!debugCode.empty()) {
        char* end = nullptr;
        const long long v = std::strtoll(debugCode.c_str(), &end, 10);
        if (end && *end == '\0' && v > 0 && v < (1LL << 40)) {
            info.code = static_cast<Api::ApiErrorCode>(v);
            info.msg = "debug error";
        }
    }
}

bool DebugDelay(BrevikServer& server, const httplib::Request& req) {
    const std::string text = req.get_header_value("debug-response-delay");
    if (text.empty()) return true;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || v <= 0) return true;
    return server.Delay(static_cast<int>(std::min<long>(v, BrevikServer::kMaxDelaySeconds)));
}

void ApiTestPost(BrevikServer& server, const httplib::Request& req, httplib::Response& res) {
    const Packet p = PacketOf(server, req);
    Api::EchoFields echo;
    try {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(req.body.data());
        Api::DecodePacketInto(std::span<const std::uint8_t>(bytes, req.body.size()), p.protocol,
                              p.encrypt, p.cipher ? &*p.cipher : nullptr, echo);
    } catch (const std::exception&) {
        res.status = 400;
        return;
    }
    Api::ApiResponseInfo info;
    CheckSession(server, req, info);
    if (!DebugDelay(server, req)) return;
    // A failed check is answered as a packet carrying the code.
    if (info.code != Api::ApiErrorCode::NONE) {
        Api::ApiResponsePacket packet;
        packet.info = info;
        return ReplyPacket(server, p, packet, res);
    }
    ReplyPacket(server, p, echo, res);
}

void ApiTestGet(BrevikServer& server, const httplib::Request& req, httplib::Response& res) {
    const Packet p = PacketOf(server, req);
    Api::ReceiptTestResponseFields reply;
    CheckSession(server, req, reply.info);
    if (!DebugDelay(server, req)) return;
    reply.value = reply.info.code == Api::ApiErrorCode::NONE ? 1 : 0;
    ReplyPacket(server, p, reply, res);
}

struct Route {
    const char* method;
    const char* path;
    void (*handler)(BrevikServer&, const httplib::Request&, httplib::Response&);
};

// The table: add a command here.
constexpr Route kRoutes[] = {
    {"POST", "/vastrel_coupon/use_coupon_vastrel/", &UseCoupon},
    {"POST", "/api/test", &ApiTestPost},
    {"GET", "/api/test", &ApiTestGet},
};

}  // namespace

void AddRoutes(BrevikServer& server, httplib::Server& http) {
    for (const Route& route : kRoutes) {
        auto handler = [&server, fn = route.handler](const httplib::Request& req,
                                                     httplib::Response& res) {
            try {
                server.BeforeHandle(req.path);
                fn(server, req, res);
                server.AfterHandle(req.path);
            } catch (const std::exception&) {
                res.status = 500;
            }
        };
        if (std::string_view(route.method) == "POST") {
            http.Post(route.path, handler);
        } else {
            http.Get(route.path, handler);
        }
    }
}

}  // namespace Brevik::Server
