#pragma once
// The device's clipboard (text only). Frame-loop only.
#include <string>

namespace eng::services {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void Copy(std::string text) = 0;
    virtual std::string text() const = 0;
};

// Keeps the text in memory for the run.
class LocalClipboard final : public Clipboard {
  public:
    void Copy(std::string text) override {
        text_ = std::move(text);
        ++copies_;
    }
    std::string text() const override { return text_; }
    int copyCount() const { return copies_; }

  private:
    std::string text_;
    int copies_ = 0;
};

}  // namespace eng::services
