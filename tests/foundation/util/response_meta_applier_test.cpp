/*
 * Checks that a response's meta is passed on to a single reply or to each reply in a list, held by
 * value or by shared pointer. Apply returns the pointer it was given, so a null comes back as
 * null.
 */
#include "foundation/util/response_meta_applier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevik {
namespace {

struct Meta {
    std::string server;
};

struct Reply {
    std::vector<std::string> received;
    void ReceiveMeta(const Meta& meta) { received.push_back(meta.server); }
};

TEST(ResponseMetaApplier, EveryElementGetsTheMetaInOrder) {
    std::vector<Reply> list(3);
    const Meta meta{"s1"};
    EXPECT_EQ(ResponseMetaApplier::Apply(&list, meta), &list);
    for (const auto& reply : list) EXPECT_EQ(reply.received, std::vector<std::string>{"s1"});

    // The null in the middle must be skipped without ending the loop, so the third reply is
    // checked too.
    std::vector<std::shared_ptr<Reply>> shared{std::make_shared<Reply>(), nullptr,
                                               std::make_shared<Reply>()};
    ResponseMetaApplier::Apply(&shared, meta);
    EXPECT_EQ(shared[0]->received.size(), 1u);
    EXPECT_EQ(shared[2]->received.size(), 1u);
}

TEST(ResponseMetaApplier, MissingReplyOrListComesBackMissing) {
    const Meta meta{"s1"};
    // The casts supply the type that a bare nullptr could not give the template.
    EXPECT_EQ(ResponseMetaApplier::Apply(static_cast<std::vector<Reply>*>(nullptr), meta), nullptr);
    EXPECT_EQ(ResponseMetaApplier::Apply(static_cast<Reply*>(nullptr), meta), nullptr);
    Reply one;
    EXPECT_EQ(ResponseMetaApplier::Apply(&one, meta), &one);
    EXPECT_EQ(one.received.size(), 1u);
}

}  // namespace
}  // namespace Brevik
