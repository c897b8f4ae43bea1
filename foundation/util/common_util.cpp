/*
 * Holds the non-template parts of CommonUtil: path handling, member access passed on to the
 * reflection layer, and the helpers behind the ParseEnum and Shuffle templates. ParseEnum reports
 * a failed text through SimpleTypeName and LogInvalidEnum, while Shuffle gets one random key per
 * item from DrawShuffleKeys and sorts by them.
 */
#include "foundation/util/common_util.h"

#include <random>

#include "platform/log/log.h"
#include "platform/reflect/field_info.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {

// The run's shared shuffle generator, seeded from the platform's default entropy.
struct ShuffleGenerator {
    std::mt19937 engine{std::random_device{}()};
};

}  // namespace

std::string CommonUtil::NormalizeSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string CommonUtil::GetRelativePath(std::string_view path, std::string_view root) {
    const std::string normalPath = NormalizeSlashes(path);
    const std::string normalRoot = NormalizeSlashes(root);
    // Being longer than the root keeps substr in range, since it starts at root size + 1. Path
    // "a/b/c" with root "a/b" gives "c". The root is expected without a trailing slash, because
    // one more character is dropped after it.
    if (normalPath.size() <= normalRoot.size()) {
        throw std::out_of_range("CommonUtil::GetRelativePath: the path '" + normalPath +
                                "' is not longer than the root '" + normalRoot + "'");
    }
    return NormalizeSlashes(std::string_view(normalPath).substr(normalRoot.size() + 1));
}

std::optional<std::type_index> CommonUtil::GetMemberType(const eng::reflect::FieldInfo& member) {
    return member.type().type;
}

void CommonUtil::SetMemberValue(const eng::reflect::FieldInfo& member, void* target,
                                const nlohmann::json& value) {
    member.Read(target, value);
}

bool CommonUtil::SetMemberValue(const eng::reflect::FieldInfo& member, void* target,
                                eng::Object* value) {
    return member.SetObject(target, value);
}

void CommonUtil::LogInvalidEnum(std::string_view typeName, std::string_view text) {
    eng::log::Get("CommonUtil")->error("{} invalid cast enum : {}", typeName, text);
}

std::string CommonUtil::SimpleTypeName(std::string name) {
    // "A::B::C" becomes "C"; a name without "::" stays whole.
    if (const auto pos = name.rfind("::"); pos != std::string::npos) name.erase(0, pos + 2);
    return name;
}

std::vector<std::uint32_t> CommonUtil::DrawShuffleKeys(std::size_t count) {
    std::mt19937* engine = nullptr;
    std::mt19937 local{std::random_device{}()};
    // Without a current Runtime there is no shared generator to ask for, so a freshly seeded local
    // one serves this call.
    if (eng::Runtime* runtime = eng::Runtime::Current()) {
        engine = &runtime->Service<ShuffleGenerator>().engine;
    } else {
        engine = &local;
    }
    // Both bounds are inclusive. Keys may repeat, and Shuffle's stable sort then keeps those items
    // in their incoming order.
    std::uniform_int_distribution<std::uint32_t> key(0, 0x7FFF'FFFFu);
    std::vector<std::uint32_t> keys(count);
    for (auto& k : keys) k = key(*engine);
    return keys;
}

}  // namespace Brevik::Util
