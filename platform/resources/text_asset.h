#pragma once
// TextAsset: the raw contents of a file, as text and as bytes.
#include <cstdint>
#include <span>
#include <string>

namespace eng {

class TextAsset {
  public:
    TextAsset() = default;
    explicit TextAsset(std::string contents, std::string name = {})
        : name_(std::move(name)), contents_(std::move(contents)) {}

    const std::string& name() const { return name_; }
    const std::string& text() const { return contents_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(contents_.data()), contents_.size()};
    }
    size_t size() const { return contents_.size(); }

  private:
    std::string name_;
    std::string contents_;
};

}  // namespace eng
