// The request layer's debug scene, loaded by name and driven by taps, against the local
// service and the scriptable test server.
#include "app/api_test/api_test.h"

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "data/prefs_store.h"
#include "net/api_manager.h"
#include "net/service_fixture.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_driver.h"
#include "support/http_test_server.h"

namespace Brevik::testing {
namespace {

using namespace Api;

// Finds the scene's controls by their path in the object tree and works them as a user would. Each
// test chooses its service or settings first and then calls OpenScene.
class ApiTestSceneTest : public ServiceFixture {
  protected:
    // Exactly 16 characters. The encryption test gives the same key to the server's file and to
    // the client's settings, since both ends must agree on it.
    static constexpr const char* kKey = "k3y-of-16-bytes!";

    void OpenScene() {
        OpenGame();
        Scene::RegisterScenes();
        eng::SceneManager::Current().LoadScene(Scene::ApiTest::kSceneName);
        Frames(2);
        scene = eng::Object::FindObjectOfType<Scene::ApiTest>();
        ASSERT_NE(scene, nullptr);
    }
    // The path is relative to the scene's own object. A missing object gives null here and in the
    // typed finders built on it, so a test can assert on it.
    eng::GameObject* Find(const std::string& path) {
        auto* t = scene->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    eng::ui::InputField* Field(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<eng::ui::InputField>() : nullptr;
    }
    // The header name is part of the path: "uid" becomes "rows/uid/input". Rows with a fixed
    // choice hold a dropdown instead and are reached through EnumRow.
    eng::ui::InputField* Row(const std::string& header) { return Field("rows/" + header + "/input"); }
    eng::ui::Dropdown* EnumRow(const std::string& header) {
        auto* go = Find("rows/" + header + "/dropdown");
        return go ? go->GetComponent<eng::ui::Dropdown>() : nullptr;
    }
    void Tap(const std::string& path) {
        auto* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        eng::ui::PointerDriver::ForCurrent().Tap(*go);
        Frames(2);  // the touch is read in the next frame's input
    }
    // Taps Request and runs frames until the queue is empty.
    void Request() {
        Tap("btn_request");
        ASSERT_TRUE(Until([] { return !ApiManager::inst()->isBusy(); }));
        // The results are read one frame after the queue has emptied, not in the frame in which it
        // empties.
        Frames(1);
    }
    // The path must name an existing input field, as the result is used without a null check.
    std::string Shown(const std::string& field) { return Field(field)->text(); }

    Scene::ApiTest* scene = nullptr;
};

TEST_F(ApiTestSceneTest, TheFirstRunShowsTheDefaultsAndTheEchoBody) {
    StartService();
    OpenScene();
    struct EnumCase {
        const char* header;
        int index;
    };
    // The numbers are positions in each dropdown's option list, counted from 0.
    for (const auto& c : {EnumCase{"Content-Type", 1}, EnumCase{"packet-protocol", 1},
                          EnumCase{"packet-encrypt", 1}, EnumCase{"platform", 3}}) {
        ASSERT_NE(EnumRow(c.header), nullptr) << c.header;
        EXPECT_EQ(EnumRow(c.header)->value(), c.index) << c.header;
    }
    // The language is compared by the text of the selected option, so its position in the list
    // does not matter.
    EXPECT_EQ(EnumRow("language-code")->options()[static_cast<std::size_t>(EnumRow("language-code")->value())].text, "EN");
    EXPECT_EQ(Row("uid")->text(), "");
    EXPECT_EQ(Row("debug-error-code")->text(), "0");
    EXPECT_FALSE(Find("rows/headerItem_Enum")->activeSelf());
    const auto body = nlohmann::json::parse(Shown("requestBody"));
    EXPECT_EQ(body["listedObject"].size(), 2u);
    Request();
    // The answer is parsed rather than compared as text, so its layout is free. Index 1 is the
    // second entry, which carries requestId 2.
    EXPECT_EQ(nlohmann::json::parse(Shown("responsePacket"))["listedObject"][1]["requestId"], 2);
}

TEST_F(ApiTestSceneTest, ANumberRowIgnoresTextThatIsNoIntegerAndSendsOneThatIs) {
    eng::testing::HttpTestServer server;
    server.Route("POST", "/api/test", eng::testing::HttpReply::Json(R"({"message": "ok"})"));
    UseSettings(server.baseUrl());
    OpenScene();
    Row("debug-error-code")->SetText("abc");
    // Read straight after SetText with no frame between, so the row must handle the edit at once.
    // "abc" leaves the value at 0, and the request below shows that 0 sends no header at all.
    EXPECT_EQ(ApiManager::requestMeta().m_DebugErrorCode, 0);
    Request();
    EXPECT_FALSE(server.Requests().back().Header("debug-error-code"));
    Row("debug-error-code")->SetText("42");
    Request();
    EXPECT_EQ(server.Requests().back().Header("debug-error-code"), "42");
    EXPECT_EQ(Row("debug-error-code")->text(), "42") << "the row shows the current value";
}

TEST_F(ApiTestSceneTest, ResetGivesANewUidWhoseIvTheNextEncryptedRequestUses) {
    // The server's key file is written before the service starts, and the client is given the same
    // key.
    WriteServerJson(kKey);
    StartService({{"crypto", {{"apiKey", kKey}}}});
    OpenScene();
    EnumRow("packet-encrypt")->SetValue(2);  // ON
    ASSERT_EQ(ApiManager::requestMeta().m_PacketEncryptCode, PacketEncryptCode::ON);
    Tap("rows/uid/button");
    const std::string uid = Row("uid")->text();
    // 36 is the length of a UUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(uid.size(), 36u);
    EXPECT_EQ(Row("player-id")->text(), "-1");
    Request();
    // The packet field shows "null" when no packet could be read, so its absence means the
    // encrypted answer was decrypted and parsed.
    EXPECT_EQ(Shown("responsePacket").find("null"), std::string::npos) << Shown("responseBody");
    EXPECT_NE(Shown("responseBodyJson").find("listedObject"), std::string::npos);
    Tap("rows/uid/button");
    // The second uid must differ, or the request after it would prove nothing about a changed IV.
    EXPECT_NE(Row("uid")->text(), uid);
    Request();
    EXPECT_NE(Shown("responseBodyJson").find("listedObject"), std::string::npos)
        << "the service reads the new IV from the new uid";
}

TEST_F(ApiTestSceneTest, ATransferErrorIsShownAndTheSavedMetaHoldsNoToken) {
    eng::testing::ClosedPort closed;
    UseSettings(closed.Url(""), {{"api", {{"freeToken", "free-token-of-this-build"}}}});
    OpenScene();
    Tap("rows/token/button");
    EXPECT_EQ(Row("token")->text(), "free-token-of-this-build");
    // Tapped directly instead of through Request, because this wait also has to follow the web
    // request itself.
    Tap("btn_request");
    // At most 480 frames. After each one the inner wait holds until the first operation has no web
    // request or a finished one, so the frames are not used up while the connection is still
    // failing in real time.
    for (int i = 0; i < 8 * 60 && ApiManager::inst()->isBusy(); ++i) {
        Frames(1);
        Until([] {
            const auto& ops = ApiManager::inst()->Operations();
            return ops.empty() || !ops[0]->webRequest() || ops[0]->webRequest()->isDone();
        });
    }
    ASSERT_FALSE(ApiManager::inst()->isBusy());
    Frames(1);
    EXPECT_FALSE(Shown("responseBody").empty());
    EXPECT_EQ(Shown("responsePacket"), "null");
    const std::string saved = GameContext::Prefs().GetString(Scene::ApiTest::kHeaderKey, "");
    EXPECT_FALSE(saved.empty());
    // Neither the token's text nor its field name may appear, so even an empty token entry would
    // fail the test.
    EXPECT_EQ(saved.find("free-token"), std::string::npos);
    EXPECT_EQ(saved.find("m_Token"), std::string::npos);
}

TEST_F(ApiTestSceneTest, ABodyThatDoesNotReadIsShownAndNothingIsQueued) {
    eng::testing::HttpTestServer server;
    UseSettings(server.baseUrl());
    OpenScene();
    // Three ways to fail: JSON that breaks off, a field of the wrong type, and valid JSON that is
    // an array where an object is expected.
    for (const char* body : {"{", R"({"flag": "yes"})", "[]"}) {
        SCOPED_TRACE(body);
        Field("requestBody")->SetText(body);
        Tap("btn_request");
        EXPECT_FALSE(ApiManager::inst()->isBusy());
        EXPECT_NE(Shown("responseBody").find("does not read"), std::string::npos);
    }
    // Five more frames would let a request that was queued late reach the server before its count
    // is checked.
    Frames(5);
    EXPECT_EQ(server.requestCount(), 0u);
    // The header values are not saved for a refused body, whereas the transfer error test finds
    // them saved after a request that was sent and failed.
    EXPECT_FALSE(GameContext::Prefs().HasKey(Scene::ApiTest::kHeaderKey));
}

}  // namespace
}  // namespace Brevik::testing
