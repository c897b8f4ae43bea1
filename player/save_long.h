#pragma once
// SaveLong: a 64-bit integer of the save form. Written as a JSON number while its decimal
// form has at most 15 significant digits (trailing zeros not counted), else as a string of
// its digits, so readers that go through a double keep it exact; read from either form,
// never through a double.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/codec/json_record.h"

namespace Brevik {

struct SaveLong {
    std::int64_t value = 0;
    SaveLong() = default;
    SaveLong(std::int64_t v) : value(v) {}  // NOLINT: a plain number in the form
    bool operator==(const SaveLong&) const = default;
};

// Significant digits of |v| with trailing zeros not counted (0 has none).
int SignificantDigits(std::int64_t v);

}  // namespace Brevik

template <>
struct eng::codec::JsonValue<Brevik::SaveLong> {
    static void Read(const nlohmann::json& j, Brevik::SaveLong& out, Repr) {
        if (j.is_null()) return;
        auto v = detail::JsonInteger(j, Repr::NumberOrString);
        if (!v.FitsIn<std::int64_t>()) detail::ThrowJsonIntegerRange("a 64-bit integer");
        out.value = v.As<std::int64_t>();
    }
    static nlohmann::json Write(const Brevik::SaveLong& v, Repr) {
        if (Brevik::SignificantDigits(v.value) <= 15) return nlohmann::json(v.value);
        return nlohmann::json(std::to_string(v.value));
    }
};
