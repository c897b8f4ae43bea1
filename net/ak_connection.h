#pragma once
// AKConnection: one transfer of the game service, a component on AKRequest's holder
// object. Send(show) puts it on the live list, counts it in the overlay counter when
// asked, and starts its routine: a frame later the transfer begins (a form or raw body
// posted, else a GET); it is given up and aborted once the time limit of real time has
// passed, so it never reaches the service late. Then it leaves the live list and is
// delivered to OnResponse_ (else OnResponse__), a call-back that throws is logged and the
// overlay count and clean-up still run; the overlay hides when its count reaches 0, and
// the component (or, as the last live one, the holder) is destroyed.
// The live list and the overlay count belong to the current Runtime. Frame-loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/web/web_form.h"
#include "platform/web/web_request.h"

namespace Brevik::Network {

struct AKResponse;

class AKConnection : public eng::MonoBehaviour {
  public:
    static constexpr float TIMEOUT = 30.0f;
    using Transfer = std::shared_ptr<eng::web::WebRequest>;

    const std::string& Url() const { return url_; }
    void SetUrl(std::string url) { url_ = std::move(url); }
    const std::optional<eng::web::WebForm>& PostForm() const { return postForm_; }
    void SetPostForm(eng::web::WebForm form);
    const std::optional<std::vector<std::uint8_t>>& PostBytes() const { return postBytes_; }
    void SetPostBytes(std::vector<std::uint8_t> bytes);

    // The name must not be present yet (std::invalid_argument).
    void AddHeader(const std::string& name, const std::string& value);
    void AddHeader(const eng::web::Headers& headers);
    void SetHeader(eng::web::Headers headers);
    const std::optional<eng::web::Headers>& Headers() const { return header_; }
    // Seconds of real time before the transfer is given up (TIMEOUT unless set).
    void SetTimeout(float seconds) { timeout_ = seconds; }
    // Fails the transfer without sending it (an address the game refuses).
    void SetRefused(bool refused) { refused_ = refused; }

    void Send(bool showOverlay);
    // Stops the transfer; no call-back runs.
    void Cancel();
    static void CancelAll();
    static bool IsConnecting();
    static int LiveCount();
    static int ViewCount();

    std::function<void(float)> OnProgress_;
    std::function<void(const Transfer&)> OnResponse_;
    std::function<std::shared_ptr<AKResponse>(const Transfer&)> OnResponse__;

    const Transfer& transfer() const { return transfer_; }

    void OnDestroy() override;

  private:
    static eng::Routine Connecting(eng::Ref<AKConnection> self);
    void Begin();
    void Deliver();
    void Release();

    std::string url_;
    std::optional<eng::web::WebForm> postForm_;
    std::optional<std::vector<std::uint8_t>> postBytes_;
    std::optional<eng::web::Headers> header_;
    bool viewVisible_ = false;
    bool live_ = false;
    bool refused_ = false;
    float timeout_ = TIMEOUT;
    Transfer transfer_;
};

}  // namespace Brevik::Network
