#pragma once
// A URL-encoded form (application/x-www-form-urlencoded): ordered name/value fields,
// repeated names allowed. Also the percent-encoding helpers for URLs.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::web {

class WebForm {
  public:
    static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

    void AddField(std::string name, std::string value);
    void AddField(std::string name, long long value);

    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // "a=1&b=x+y": names and values percent-encoded, spaces as '+'.
    std::string Encode() const;
    // Reads an encoded form back; malformed escapes are kept as written.
    static WebForm Decode(std::string_view encoded);

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Percent-encodes every byte except A-Z a-z 0-9 - _ . ~ (space becomes %20).
std::string EscapeURL(std::string_view text);
// Decodes %XX escapes and '+' as a space; a malformed escape is kept as written.
std::string UnEscapeURL(std::string_view text);

}  // namespace eng::web
