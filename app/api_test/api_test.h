#pragma once
// ApiTest: the developer scene for the request layer (template "Scene/ApiTest"). It
// edits every metadata header in rows cloned from three hidden templates, offers the
// request types in a drop-down with the selected type's body as JSON, sends it and shows
// the reply's headers, raw body (or error text), decoded body and record.
//  - The meta is saved under the preference "ApiTest_Header" without the token and the
//    session id (credentials never stay in plain preferences).
//  - The AES key (crypto.apiKey) and the Free button's token (api.freeToken) are
//    settings; empty, encrypted sends fail and show why.
//  - A body that does not read shows the error in responseBody and queues nothing.
//  - The number rows show the meta's current value.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_roots.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/web/web_request.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Dropdown;
class InputField;
}  // namespace eng::ui

namespace Brevik::Api {
class ApiOperation;
class IApiRequest;
}  // namespace Brevik::Api

namespace Brevik::Scene {

class ApiTest final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ApiTest";
    static constexpr const char* kHeaderKey = "ApiTest_Header";
    static constexpr std::size_t kShownLimit = 15000;

    struct RequestType {
        std::string name;
        // The indented JSON of a new object of the type.
        std::function<std::string()> newBody;
        // Reads the body and queues it; throws when the body does not read.
        std::function<std::shared_ptr<Api::ApiOperation>(const std::string& body)> send;
    };

    static void Reflect(eng::reflect::TypeBuilder<ApiTest>& t);
    static void RegisterType();
    // The request types offered (EchoRequest, ReceiptTestRequest).
    static const std::vector<RequestType>& RequestTypes();

    void Start() override;

    void OnValueChanged_Dropdown(int index);
    void OnClick_Request();
    void ShowResponse(const std::shared_ptr<eng::web::WebRequest>& web, Api::IApiRequest& request);
    void RevealInFinder(const std::string&) {}
    void Refresh();

    std::string GetFreeToken() const;
    std::string GetCryptoKey() const;
    std::string GetDefaultRequestType() const { return "EchoRequest"; }

  private:
    eng::ui::Dropdown* AddEnumItem(const std::string& label);
    eng::ui::InputField* AddStringItem(const std::string& label, const std::string& buttonText,
                                       std::function<std::string()> getter,
                                       std::function<void(const std::string&)> setter,
                                       std::function<void()> buttonAction);
    eng::GameObject* AddToggleItem(const std::string& label, std::function<bool()> getter,
                                   std::function<void(bool)> setter);
    eng::GameObject* CloneRow(eng::GameObject* tmpl, const std::string& label);
    void SaveMeta();
    void ResetCipher();

    eng::Ref<eng::GameObject> headerItem_Enum;
    eng::Ref<eng::GameObject> headerItem_String;
    eng::Ref<eng::GameObject> headerItem_Bool;
    eng::Ref<eng::ui::Dropdown> dropdownApiList;
    eng::Ref<eng::ui::InputField> requestBody;
    eng::Ref<eng::ui::InputField> responseHeader;
    eng::Ref<eng::ui::InputField> responseBody;
    eng::Ref<eng::ui::InputField> responseBodyJson;
    eng::Ref<eng::ui::InputField> responsePacket;
    eng::Ref<eng::ui::Button> btn_request;
    std::vector<std::function<void()>> refreshActions;
    int selected = 0;
    bool started = false;
};

}  // namespace Brevik::Scene
