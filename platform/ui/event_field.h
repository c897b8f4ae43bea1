#pragma once
// A widget event as a field of its reflection table: a template writes its persistent
// listeners as a list of named calls (see PersistentCall), e.g.
//   {"type": "Button", "fields": {"onClick": [{"target": "@", "component": "Shop",
//                                              "method": "Close"}]}}
// Reading replaces the calls a template gave and keeps listeners added in code; writing
// gives the named calls only (code listeners have no JSON form).
#include <string>
#include <type_traits>
#include <vector>

#include "platform/reflect/field_type.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/ui_event.h"

namespace eng::reflect {

template <class... Args>
struct Codec<ui::UIEvent<Args...>> {
    using Event = ui::UIEvent<Args...>;
    static constexpr FieldKind kKind = FieldKind::List;
    static const FieldType* EventValue() {
        if constexpr (sizeof...(Args) == 1)
            return &FieldTypeOf<std::remove_cvref_t<Args>...>();
        else
            return nullptr;
    }
    static std::string Name() {
        const FieldType* v = EventValue();
        return v ? "listeners of " + v->name : "listeners";
    }
    static void Read(const Json& j, Event& out, ReadContext& ctx) {
        if (!j.is_array()) throw FieldError("expects a list of listeners, got " + DescribeJson(j));
        std::vector<ui::PersistentCall::Bound> calls;
        calls.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                calls.push_back(ui::PersistentCall::Read(j[i], EventValue(), ctx));
            } catch (const FieldError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
        out.SetPersistentCalls(std::move(calls));
    }
    static Json Write(const Event& e, const WriteContext* ctx) {
        Json out = Json::array();
        for (int i = 0; i < e.GetPersistentEventCount(); ++i)
            if (const ui::PersistentCall* call = e.GetPersistentCall(i))
                out.push_back(call->Write(e.GetPersistentTarget(i), ctx));
        return out;
    }
    static void Remap(Event& e, const ObjectMap& map) { e.Remap(map); }
};

}  // namespace eng::reflect
