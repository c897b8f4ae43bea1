/*
 * Builds a form over the request metadata held by ApiManager, sends a chosen request and shows its
 * reply. Start loads the saved metadata, sets the cipher, then clones one row per header; each row
 * pairs a getter and a setter on the shared metadata, so edits take effect at once without an
 * apply step. The getters are also collected in refreshActions, which Refresh runs to bring the
 * rows back in line, ending with a save. A click turns the body text into a queued operation,
 * whose Completed call-back fills the reply fields and whose Finished call-back refreshes the
 * rows.
 */
#include "app/api_test/api_test.h"

#include <charconv>

#include "app/api_test/enum_row.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/prefs_store.h"
#include "foundation/util/ui_binder.h"
#include "net/api_enum_maps.h"
#include "net/api_manager.h"
#include "net/api_test_requests.h"
#include "platform/codec/json_record.h"
#include "platform/core/game_object.h"
#include "platform/crypto/guid.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace Brevik::Scene {

using namespace Api;
using eng::reflect::Bind;

namespace {

std::shared_ptr<spdlog::logger> ApiTestLog() {
    return eng::log::Get("ApiTest");
}

// Limits a text by bytes, not characters: 15,001 bytes come back as the first 15,000.
std::string Cut(std::string text) {
    if (text.size() > ApiTest::kShownLimit) text.resize(ApiTest::kShownLimit);
    return text;
}

// Writes without notifying, so filling a field from code does not run its change listeners. A
// field that was not bound is skipped, which lets the form work with parts of its layout absent.
void Show(eng::ui::InputField* field, std::string text) {
    if (field) field->SetTextWithoutNotify(Cut(std::move(text)));
}

// Wraps a request class in the type-independent RequestType, so that the drop-down and the send
// button need not know T. T must be default-constructible, have kTypeName, work with the JSON
// codec and offer Request().
template <class T>
ApiTest::RequestType MakeType() {
    return ApiTest::RequestType{
        T::kTypeName,
        [] { return eng::codec::ToJson(T{}).dump(2); },
        [](const std::string& body) {
            // The body is read before Request() is called, so a body that throws here never
            // reaches the queue.
            auto request = std::make_shared<T>();
            eng::codec::ReadJson(eng::codec::ParseJsonText(body), *request);
            return request->Request();
        }};
}

// Accepts a text only when the whole of it is one int. "12" gives 12 and "-1" gives -1, while
// "12a" stops before its end and gives nullopt, as do an empty text, a leading space or plus sign,
// and a number out of range.
std::optional<int> ReadInt(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

void ApiTest::Reflect(eng::reflect::TypeBuilder<ApiTest>& t) {
    // The three row templates carry no Bind path, because Start looks them up by itself.
    t.Field("headerItem_Enum", &ApiTest::headerItem_Enum)
        .Field("headerItem_String", &ApiTest::headerItem_String)
        .Field("headerItem_Bool", &ApiTest::headerItem_Bool)
        .Field("dropdownApiList", &ApiTest::dropdownApiList, Bind("dropdownApiList"))
        .Field("requestBody", &ApiTest::requestBody, Bind("requestBody"))
        .Field("responseHeader", &ApiTest::responseHeader, Bind("responseHeader"))
        .Field("responseBody", &ApiTest::responseBody, Bind("responseBody"))
        .Field("responseBodyJson", &ApiTest::responseBodyJson, Bind("responseBodyJson"))
        .Field("responsePacket", &ApiTest::responsePacket, Bind("responsePacket"))
        .Field("btn_request", &ApiTest::btn_request, Bind("btn_request"));
}

void ApiTest::RegisterType() {
    eng::reflect::Registry::Register<ApiTest>(kSceneName);
}

// Built on the first call and unchanged afterwards, so references into it stay valid. The order
// matters: a position here is also the drop-down's option index and the value kept in `selected`.
const std::vector<ApiTest::RequestType>& ApiTest::RequestTypes() {
    static const std::vector<RequestType> types = {MakeType<EchoRequest>(),
                                                   MakeType<ReceiptTestRequest>()};
    return types;
}

std::string ApiTest::GetFreeToken() const {
    return GameSettings::Current().settings().GetString("api.freeToken", "");
}

std::string ApiTest::GetCryptoKey() const {
    return GameSettings::Current().settings().GetString("crypto.apiKey", "");
}

// The initialisation vector is derived from the uid, so this must run again after each change of
// the uid; otherwise the cipher would keep the vector of the former one.
void ApiTest::ResetCipher() {
    ApiManager::SetCryptoInfo(GetCryptoKey(), ApiManager::GetIvFromUid(ApiManager::requestMeta().m_Uid));
}

void ApiTest::SaveMeta() {
    GameContext::Prefs().SetString(kHeaderKey, ApiManager::requestMeta().ToSavedJson());
}

void ApiTest::Start() {
    // A second run would clone all the rows again and add their listeners and refresh actions
    // twice.
    if (started) return;
    started = true;
    Util::UiBinder::BindComponents(*this);
    // The row templates are plain objects: the binder fills components only.
    for (auto [field, path] : {std::pair{&headerItem_Enum, "rows/headerItem_Enum"},
                               std::pair{&headerItem_String, "rows/headerItem_String"},
                               std::pair{&headerItem_Bool, "rows/headerItem_Bool"}})
        if (!*field)
            if (auto* t = transform()->Find(path)) *field = eng::Ref<eng::GameObject>(t->gameObject());
    // Stays at its defaults when reading throws, since the assignment below is then not reached.
    // With nothing saved yet, an empty JSON object is read.
    ApiRequestMeta meta;
    try {
        meta = ApiRequestMeta::FromSavedJson(GameContext::Prefs().GetString(kHeaderKey, "{}"));
    } catch (const std::exception& e) {
        ApiTestLog()->error("{} does not read, defaults used: {}", kHeaderKey, e.what());
    }
    // Must come before ResetCipher, which takes the uid from the metadata installed here, and
    // before the rows, whose getters read it as they are built.
    ApiManager::Initialize(std::move(meta));
    ResetCipher();

    // The templates stay in the scene as hidden patterns; CloneRow switches each copy on.
    for (auto* t : {headerItem_Enum.get(), headerItem_String.get(), headerItem_Bool.get()})
        if (t) t->SetActive(false);

    // Adds one enumeration row. E is taken from what the getter returns, which also selects the
    // list of members to offer. When the row or its drop-down cannot be made, nothing is bound.
    auto enumRow = [&](const char* label, auto getter, auto setter) {
        using E = std::decay_t<decltype(getter())>;
        if (auto* dd = AddEnumItem(label))
            Util::BindEnumRow<E>(*dd, ApiEnumMaps::Members<E>(), std::function<E()>(getter),
                                 std::function<void(E)>(setter), refreshActions);
    };
    enumRow("Content-Type", [] { return ApiManager::requestMeta().m_ContentTypeCode; },
            [](ContentTypeCode v) { ApiManager::requestMeta().m_ContentTypeCode = v; });
    enumRow("packet-protocol", [] { return ApiManager::requestMeta().m_PacketProtocolCode; },
            [](PacketProtocolCode v) { ApiManager::requestMeta().m_PacketProtocolCode = v; });
    enumRow("packet-encrypt", [] { return ApiManager::requestMeta().m_PacketEncryptCode; },
            [](PacketEncryptCode v) { ApiManager::requestMeta().m_PacketEncryptCode = v; });
    enumRow("language-code", [] { return ApiManager::requestMeta().m_LanguageCode; },
            [](LanguageCode v) { ApiManager::requestMeta().m_LanguageCode = v; });
    enumRow("platform", [] { return ApiManager::requestMeta().m_Platform; }, [](PlatformCode v) { ApiManager::requestMeta().m_Platform = v; });

    // The pointer to member lets one pair of lambdas serve any string field of the metadata. The
    // empty action at the end hides the row's button.
    auto textRow = [&](const char* label, std::string ApiRequestMeta::*member) {
        AddStringItem(label, "", [member] { return ApiManager::requestMeta().*member; },
                      [member](const std::string& v) { ApiManager::requestMeta().*member = v; }, {});
    };
    textRow("session-id", &ApiRequestMeta::m_SessionId);
    textRow("player-id", &ApiRequestMeta::m_PlayerId);
    textRow("app-version", &ApiRequestMeta::m_AppVersion);
    textRow("app-id", &ApiRequestMeta::m_AppId);
    // The listeners below hold this reference and test it before use, because a click or a reply
    // may come after the scene object is gone.
    eng::Ref<ApiTest> self(this);
    AddStringItem(
        "uid", "Reset", [] { return ApiManager::requestMeta().m_Uid; },
        [self](const std::string& v) {
            // Runs on each edit of the field, so the cipher follows the uid while it is being
            // typed.
            ApiManager::requestMeta().m_Uid = v;
            if (self) self->ResetCipher();
        },
        [self] {
            ApiManager::requestMeta().m_Uid = eng::crypto::NewGuid();
            // Set before Refresh, so that the player-id row shows the new value as well; the row's
            // own refresh would update only the uid field.
            ApiManager::requestMeta().m_PlayerId = "-1";
            if (self) {
                self->ResetCipher();
                self->Refresh();
            }
        });
    AddStringItem(
        "token", "Free", [] { return ApiManager::requestMeta().m_Token; },
        [](const std::string& v) { ApiManager::requestMeta().m_Token = v; },
        [self] {
            if (self) ApiManager::requestMeta().m_Token = self->GetFreeToken();
        });
    auto numberRow = [&](const char* label, int ApiRequestMeta::*member) {
        AddStringItem(
            label, "", [member] { return std::to_string(ApiManager::requestMeta().*member); },
            [member](const std::string& v) {
                // Text that is not a whole number leaves the metadata as it was, so a field that
                // is empty or holds a lone minus sign during typing does no harm. The next refresh
                // puts the kept number back.
                if (auto n = ReadInt(v)) ApiManager::requestMeta().*member = *n;
            },
            {});
    };
    numberRow("debug-error-code", &ApiRequestMeta::m_DebugErrorCode);
    numberRow("debug-response-delay", &ApiRequestMeta::m_DebugResponseDelay);

    if (dropdownApiList) {
        std::vector<std::string> names;
        // Falls back to the first type when no name matches the default.
        int index = 0;
        for (std::size_t i = 0; i < RequestTypes().size(); ++i) {
            names.push_back(RequestTypes()[i].name);
            if (RequestTypes()[i].name == GetDefaultRequestType()) index = static_cast<int>(i);
        }
        dropdownApiList->ClearOptions();
        dropdownApiList->AddOptions(names);
        dropdownApiList->SetValueWithoutNotify(index);
        dropdownApiList->onValueChanged().AddListener([self](int i) {
            if (self) self->OnValueChanged_Dropdown(i);
        });
        // The value was set without notifying, so the handler is called directly to fill the body
        // and set `selected`.
        OnValueChanged_Dropdown(index);
    }
    if (btn_request)
        btn_request->onClick().AddListener([self] {
            if (self) self->OnClick_Request();
        });
    // Added after the rows' actions, so Refresh saves once the rows have been redrawn. Rows added
    // later would run after the save.
    refreshActions.push_back([self] {
        if (self) self->SaveMeta();
    });
}

// Copies a template next to the original, under the same parent, and labels the copy if it has a
// "label" child with a Text. Without a template the result is null, and the callers then add no
// row.
eng::GameObject* ApiTest::CloneRow(eng::GameObject* tmpl, const std::string& label) {
    if (!tmpl) return nullptr;
    eng::GameObject* row = eng::Object::Instantiate(tmpl, tmpl->transform()->parent());
    row->SetActive(true);
    row->SetName(label);
    if (auto* l = row->transform()->Find("label"))
        if (auto* text = l->gameObject()->GetComponent<eng::ui::Text>()) text->SetText(label);
    return row;
}

eng::ui::Dropdown* ApiTest::AddEnumItem(const std::string& label) {
    eng::GameObject* row = CloneRow(headerItem_Enum.get(), label);
    if (!row) return nullptr;
    auto* d = row->transform()->Find("dropdown");
    return d ? d->gameObject()->GetComponent<eng::ui::Dropdown>() : nullptr;
}

// Adds a text row and connects it both ways: edits go to the setter, and refreshes write the
// getter's value back. Returns null when the template or its input field is absent; the getter and
// setter are then never called.
eng::ui::InputField* ApiTest::AddStringItem(const std::string& label, const std::string& buttonText,
                                            std::function<std::string()> getter,
                                            std::function<void(const std::string&)> setter,
                                            std::function<void()> buttonAction) {
    eng::GameObject* row = CloneRow(headerItem_String.get(), label);
    if (!row) return nullptr;
    auto* i = row->transform()->Find("input");
    auto* input = i ? i->gameObject()->GetComponent<eng::ui::InputField>() : nullptr;
    auto* b = row->transform()->Find("button");
    auto* button = b ? b->gameObject()->GetComponent<eng::ui::Button>() : nullptr;
    if (b) {
        // An empty std::function compares equal to nullptr, so rows given {} get no visible
        // button.
        b->gameObject()->SetActive(buttonAction != nullptr);
        if (auto* t = b->Find("text"))
            if (auto* text = t->gameObject()->GetComponent<eng::ui::Text>()) text->SetText(buttonText);
    }
    if (!input) return nullptr;
    input->SetTextWithoutNotify(getter());
    eng::Ref<eng::ui::InputField> ref(input);
    auto refresh = [ref, getter] {
        // Writing without notifying keeps a refresh from calling the setter, which for the uid
        // would reset the cipher.
        if (ref) ref->SetTextWithoutNotify(getter());
    };
    refreshActions.push_back(refresh);
    // The setter changes only the metadata in memory; it is saved by the next Refresh or sent
    // request.
    input->onValueChanged().AddListener([setter](const std::string& v) { setter(v); });
    if (button && buttonAction)
        button->onClick().AddListener([buttonAction, refresh] {
            // The action changes the metadata, not the field, so the row must be refreshed after
            // it to show the result.
            buttonAction();
            refresh();
        });
    return input;
}

eng::GameObject* ApiTest::AddToggleItem(const std::string& label, std::function<bool()> getter,
                                        std::function<void(bool)> setter) {
    eng::GameObject* row = CloneRow(headerItem_Bool.get(), label);
    if (!row) return nullptr;
    auto* t = row->transform()->Find("toggle");
    auto* toggle = t ? t->gameObject()->GetComponent<eng::ui::Toggle>() : nullptr;
    if (!toggle) return row;
    toggle->SetIsOnWithoutNotify(getter());
    eng::Ref<eng::ui::Toggle> ref(toggle);
    refreshActions.push_back([ref, getter] {
        if (ref) ref->SetIsOnWithoutNotify(getter());
    });
    toggle->onValueChanged().AddListener([setter](bool v) { setter(v); });
    return row;
}

void ApiTest::Refresh() {
    // Works on a copy, so an action that adds to refreshActions cannot invalidate this loop; what
    // it adds runs from the next Refresh on.
    const auto actions = refreshActions;
    for (const auto& a : actions) a();
}

// Makes the type at this position the one to send and replaces the body, including any edits, with
// that type's default JSON. An index out of range changes nothing.
void ApiTest::OnValueChanged_Dropdown(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= RequestTypes().size()) return;
    selected = index;
    Show(requestBody.get(), RequestTypes()[static_cast<std::size_t>(index)].newBody());
}

void ApiTest::OnClick_Request() {
    // The index needs no check here: it starts at 0 and is changed only by
    // OnValueChanged_Dropdown, after its range test.
    const auto& type = RequestTypes()[static_cast<std::size_t>(selected)];
    std::shared_ptr<ApiOperation> op;
    try {
        op = type.send(requestBody ? requestBody->text() : std::string("{}"));
    } catch (const std::exception& e) {
        // Nothing queued and nothing saved: the field says why.
        Show(responseBody.get(), std::string("request body does not read: ") + e.what());
        return;
    }
    // Reached only when the request was accepted, so the metadata saved here is what was in the
    // form at the click.
    SaveMeta();
    eng::Ref<ApiTest> self(this);
    op->Completed.push_back([self](const std::shared_ptr<eng::web::WebRequest>& web,
                                   IApiRequest& request) {
        if (self) self->ShowResponse(web, request);
    });
    op->Finished.push_back([self] {
        if (self) self->Refresh();
    });
}

// Fills all four reply fields on each call, whatever the outcome, so nothing from an earlier reply
// is left beside the new one. Without a web request the headers and the decoded text become empty.
void ApiTest::ShowResponse(const std::shared_ptr<eng::web::WebRequest>& web, IApiRequest& request) {
    std::string headers;
    if (web)
        for (const auto& [name, value] : web->GetResponseHeaders()) {
            if (!headers.empty()) headers += "\n";
            headers += name + " : " + value;
        }
    Show(responseHeader.get(), headers);
    if (!web) {
        Show(responseBody.get(), "no-response");
    } else if (!web->error().empty()) {
        Show(responseBody.get(), web->error());
    } else {
        Show(responseBody.get(), web->text());
    }
    std::string decoded;
    if (web) {
        const auto& meta = ApiManager::requestMeta();
        try {
            // Starts from the raw bytes, because an encrypted or binary body is not readable as
            // text. A failure here becomes the text of the decoded field, so the remaining field
            // is still filled.
            const auto bytes = OpenBody(web->data(), meta.packetProtocolCode(),
                                        meta.packetEncryptCode(), ApiManager::Cipher());
            decoded = ApiManager::ReadableText(bytes, meta.packetProtocolCode() == PacketProtocolCode::JSON);
        } catch (const std::exception& e) {
            decoded = std::string("reply does not decode: ") + e.what();
        }
    }
    Show(responseBodyJson.get(), decoded);
    // A request without a decoded reply shows the word null instead of an empty field.
    const auto reply = request.GetResponseJson();
    Show(responsePacket.get(), reply ? reply->dump(2) : std::string("null"));
}

}  // namespace Brevik::Scene
