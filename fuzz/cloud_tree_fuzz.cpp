// Paths, node trees, access rules and queries of the cloud kit from any bytes: refusals
// are values or std::invalid_argument, never crashes; a normalised tree renders and
// normalises to the same stored form.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/cloud/access_rules.h"
#include "platform/cloud/node_order.h"
#include "platform/cloud/node_tree.h"
#include "platform/cloud/path.h"
#include "platform/cloud/query_spec.h"
#include "platform/codec/json_limits.h"

using namespace eng::cloud;
using nlohmann::json;

// Splits the input into two paths, query settings and a JSON tree, then drives them through
// normalising, storing, querying and rule parsing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string pathText = in.ConsumeRandomLengthString(200);
    const std::string childText = in.ConsumeRandomLengthString(100);
    const auto orderBy = static_cast<OrderBy>(in.ConsumeIntegralInRange(0, 3));
    const std::size_t limitFirst = in.ConsumeIntegralInRange<std::size_t>(0, 5);
    const std::size_t limitLast = in.ConsumeIntegralInRange<std::size_t>(0, 5);
    const std::string bound = in.ConsumeRandomLengthString(40);
    // Taken last, since it uses up all remaining bytes.
    const std::string treeText = in.ConsumeRemainingBytesAsString();

    const auto path = Path::Parse(pathText);
    const json value = eng::codec::ParseJsonOrDiscarded(treeText);
    // Text that isn't JSON ends the run here, so the rules below are not tried either.
    if (value.is_discarded()) return 0;

    std::string why;
    // The path's length goes in as the third argument, or 0 when the path was refused.
    const auto stored = tree::Normalize(value, &why, path ? path->size() : 0);
    if (stored) {
        const json rendered = tree::Render(*stored);
        const auto again = tree::Normalize(rendered, &why);
        // The rendered form must be accepted again and give an equal tree.
        if (!again || *again != *stored) std::abort();
        json root = json::object();
        if (path) {
            tree::Put(root, *path, *stored);
            (void)tree::Find(root, *path);
        }
        QuerySpec query;
        query.orderBy = orderBy;
        if (auto child = Path::Parse(childText)) query.childPath = *child;
        query.limitFirst = limitFirst;
        query.limitLast = limitLast;
        // An empty bound means no start; otherwise it is always a JSON string, never a number.
        if (!bound.empty()) query.start = QueryBound{json(bound), std::nullopt};
        // A start bound is used only together with an ordering.
        if (orderBy == OrderBy::None) query.start.reset();
        (void)EvaluateQuery(&*stored, query);
    }
    // The same JSON is read as rules even if it was refused as a tree; rules that parse are
    // written out and read back.
    try {
        const AccessRules rules = AccessRules::FromJson(value);
        (void)AccessRules::FromJson(rules.ToJson());
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
