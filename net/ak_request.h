#pragma once
// AKRequest: builds the game service's transfers. A record's form is made from its
// described members, own then inherited: a number or text posts one field (numbers in
// invariant, shortest round-trip text); a list of numbers or texts posts one field per
// element under the member's name; an unset optional posts nothing, and so does an unset
// element of a list of texts; other member types post nothing.
// Each transfer is one more AKConnection on the holder object "Connection", made on first
// use and kept across scene loads. Frame-loop only.
#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/codec/fields.h"
#include "platform/web/web_form.h"
#include "platform/web/web_request.h"

namespace eng {
class GameObject;
}

namespace Brevik::Network {

class AKConnection;

namespace detail {

template <class V>
std::optional<std::string> FormText(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<V, bool>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long> ||
                         std::is_same_v<V, long long> || std::is_same_v<V, float> ||
                         std::is_same_v<V, double>) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        if (ec != std::errc{}) return std::nullopt;
        return std::string(buffer, end);
    } else {
        return std::nullopt;
    }
}

template <class T>
struct IsOpt : std::false_type {};
template <class E>
struct IsOpt<std::optional<E>> : std::true_type {};
template <class T>
struct IsVec : std::false_type {};
template <class E>
struct IsVec<std::vector<E>> : std::true_type {};

template <class V>
void AddFormValue(eng::web::WebForm& form, std::string_view name, const V& v) {
    if constexpr (IsOpt<V>::value) {
        if (v) AddFormValue(form, name, *v);
    } else if constexpr (IsVec<V>::value) {
        using E = typename V::value_type;
        if constexpr (IsOpt<E>::value) {
            for (const auto& item : v)
                if (item)
                    if (auto text = FormText(*item)) form.AddField(std::string(name), *text);
        } else {
            for (const auto& item : v)
                if (auto text = FormText(item)) form.AddField(std::string(name), *text);
        }
    } else if (auto text = FormText(v)) {
        form.AddField(std::string(name), *text);
    }
}

}  // namespace detail

class AKRequest {
  public:
    static constexpr const char* kHolderName = "Connection";

    template <class Record>
        requires eng::codec::Described<Record>
    static eng::web::WebForm BuildForm(const Record& record) {
        eng::web::WebForm form;
        eng::codec::ForEachField<Record>([&](const auto& f) {
            detail::AddFormValue(form, f.name, record.*(f.member));
        });
        return form;
    }

    template <class Record>
        requires eng::codec::Described<Record>
    static AKConnection* Create(std::string_view baseUrl, std::string_view command,
                                const Record& record) {
        return Create(baseUrl, command, BuildForm(record));
    }
    static AKConnection* Create(std::string_view baseUrl, std::string_view command,
                                eng::web::WebForm form);
    // Raw UTF-8 body.
    static AKConnection* Create(std::string_view baseUrl, std::string_view command,
                                std::string_view jsonText);
    // Raw body to base + command + "?time=<local ticks>".
    static AKConnection* Create(std::string_view baseUrl, std::string_view command,
                                std::vector<std::uint8_t> bytes,
                                const eng::web::Headers* headers, std::string_view message);
    static std::string Base64Encode(std::string_view text);
    // Destroys the holder object when it exists.
    static void Delete();
    // The holder object, or null.
    static eng::GameObject* Holder();
};

}  // namespace Brevik::Network
