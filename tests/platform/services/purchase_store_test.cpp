/*
 * Checks the local purchase store: scripted outcomes, refusals, initialisation, restoring, and the
 * orders it keeps on disk until they are confirmed. The first group runs on the shared fixture,
 * makes the store ready, starts a purchase and reads the answer after a Tick. The second group
 * starts a Runtime several times on one data folder, to show what a later start of the app finds
 * there. Answers come on later frames, so a test must Tick before it looks at them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/services_fixture.h"
#include "platform/storage/atomic_file.h"

namespace eng::services::test {
namespace {

// What one purchase completion was called with. The defaulted comparison lets whole lists of
// answers be compared in a single check.
struct Answer {
    bool success;
    std::string message;
    std::string orderId;
    bool operator==(const Answer&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Answer; a failed check then prints the fields instead of raw bytes.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << "{" << a.success << ", \"" << a.message << "\", \"" << a.orderId << "\"}";
}

class PurchaseStoreTest : public ServicesTest {
  protected:
    PurchaseStore& store() { return services().purchases(); }
    LocalPurchaseStore& local() { return services().localPurchases(); }

    // Registers one plain product and one non-consumable. The callback writes to a local variable,
    // so the answer has to arrive within the single Tick here; an empty optional would mean that
    // no answer came.
    void Ready() {
        std::optional<bool> ready;
        store().Initialize({"gem_100", {"no_ads", ProductType::NonConsumable}},
                           [&](bool ok, const std::string&) { ready = ok; });
        Tick();
        ASSERT_EQ(ready, true);
    }
    // Starts a purchase; the answer lands in the returned slot.
    std::shared_ptr<std::vector<Answer>> Buy(const std::string& key) {
        // Shared with the completion, so the list stays alive when a caller drops the returned
        // pointer or the answer comes much later. A list also shows a completion that is called
        // twice, which a single value would hide.
        auto answers = std::make_shared<std::vector<Answer>>();
        store().Purchase(key, [answers](bool ok, std::string message, std::string order) {
            answers->push_back({ok, std::move(message), std::move(order)});
        });
        return answers;
    }
};

struct OutcomeCase {
    const char* name;
    PurchaseOutcome outcome;
    std::string message;
    Answer expected;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseOutcomeTest : public PurchaseStoreTest,
                            public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(PurchaseOutcomeTest, TheCompletionReportsTheScriptedOutcome) {
    const auto& c = GetParam();
    Ready();
    local().SetOutcome(c.outcome, c.message);
    auto answers = Buy("gem_100");
    // Looked at before the Tick, to prove that Purchase does not call back while it is still
    // running.
    EXPECT_TRUE(answers->empty()) << "answered inside the call";
    Tick();
    EXPECT_EQ(*answers, std::vector<Answer>{c.expected});
    EXPECT_FALSE(local().pendingPurchase().has_value());
    // A cancelled or failed purchase is recorded too: the history has one entry for each case,
    // with the same message as the completion got.
    ASSERT_EQ(local().history().size(), 1u);
    EXPECT_EQ(local().history()[0].message, c.expected.message);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// A cancelled purchase has a fixed message, a failure passes on the scripted one, and a failure
// scripted with an empty message reports "Payment declined".
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PurchaseOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Success", PurchaseOutcome::Success, "", {true, "", "local-order-1"}},
        OutcomeCase{"Cancelled",
                    PurchaseOutcome::UserCancelled,
                    "",
                    {false, "Purchase cancelled by the user", ""}},
        OutcomeCase{"Failure",
                    PurchaseOutcome::Failure,
                    "Card declined by the bank",
                    {false, "Card declined by the bank", ""}},
        OutcomeCase{"FailureWithoutMessage",
                    PurchaseOutcome::Failure,
                    "",
                    {false, "Payment declined", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchaseStoreTest, APurchaseThatNeverAnswersStaysPendingAndBlocksTheNext) {
    Ready();
    local().SetOutcome("gem_100", PurchaseOutcome::NeverAnswers);
    auto hung = Buy("gem_100");
    // 600 frames of 1/64 second are more than 9 seconds of frame time, and the purchase still has
    // no answer.
    Tick(600);
    EXPECT_TRUE(hung->empty());
    EXPECT_EQ(local().pendingPurchase(), "gem_100");

    auto second = Buy("no_ads");
    Tick();
    // The refusal goes to the second caller only; the first purchase stays pending and can still
    // be completed. It then gets local-order-1, so the refused attempt used up no order number.
    EXPECT_EQ(*second, (std::vector<Answer>{{false, "A purchase is already in progress", ""}}));

    local().CompletePending(PurchaseOutcome::Success);
    Tick(3);
    EXPECT_EQ(*hung, (std::vector<Answer>{{true, "", "local-order-1"}}));
    EXPECT_FALSE(local().pendingPurchase().has_value());
}

TEST_F(PurchaseStoreTest, PurchasesFailClearlyBeforeTheStoreIsReadyOrForUnknownProducts) {
    auto early = Buy("gem_100");
    Tick();
    EXPECT_EQ(*early, (std::vector<Answer>{{false, "The store is not ready", ""}}));

    Ready();
    auto unknown = Buy("gem_999");
    Tick();
    EXPECT_EQ(*unknown, (std::vector<Answer>{{false, "Unknown product: gem_999", ""}}));
    // An empty product key throws from the call itself, unlike the failures above, which reach the
    // completion.
    EXPECT_THROW(store().Initialize({""}, {}), std::invalid_argument);
}

TEST_F(PurchaseStoreTest, AScriptedInitialisationFailureLeavesTheStoreNotReady) {
    local().script().initializes = false;
    local().script().initFailureMessage = "Billing unavailable";
    std::optional<std::pair<bool, std::string>> result;
    store().Initialize({"gem_100"}, [&](bool ok, std::string m) { result = {ok, m}; });
    Tick();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::make_pair(false, std::string("Billing unavailable")));
    EXPECT_FALSE(store().IsReady());

    local().script().initializes = true;  // a later attempt may succeed
    Ready();
    EXPECT_TRUE(store().IsReady());
}

TEST_F(PurchaseStoreTest, RestoreAnswersTheNonConsumablesBought) {
    Ready();
    // One Tick after each purchase lets it finish, since a second one started while the first is
    // pending would be refused. Only no_ads comes back, because gem_100 was not registered as
    // non-consumable.
    Buy("gem_100");
    Tick();
    Buy("no_ads");
    Tick();
    std::optional<std::vector<std::string>> restored;
    store().Restore([&](bool ok, std::vector<std::string> keys) {
        EXPECT_TRUE(ok);
        restored = keys;
    });
    Tick();
    EXPECT_EQ(restored, std::vector<std::string>{"no_ads"});
}

}  // namespace
}  // namespace eng::services::test

namespace eng::services::test {
namespace {

// A store of one run on the test's data folder, as a later start of the app makes it.
struct StoreRun {
    explicit StoreRun(const std::filesystem::path& data)
        : runtime(OptionsFor(data, std::make_shared<ManualClock>())) {}
    LocalPurchaseStore& local() { return Services::Of(runtime).localPurchases(); }
    void Tick(int frames = 4) {
        for (int i = 0; i < frames; ++i) runtime.Tick(kFrame);
    }
    // Initialises with the handler collecting the orders delivered again.
    std::vector<std::string> Start() {
        std::vector<std::string> delivered;
        // Set before Initialize, so that orders delivered again during the start find a handler to
        // go to.
        local().SetUnconfirmedHandler([&delivered](std::string key, std::string order) {
            delivered.push_back(key + " " + order);
        });
        local().Initialize({"gem_100"}, {});
        Tick();
        // The handler holds a reference to the local list, so it must be removed before this
        // method returns.
        local().SetUnconfirmedHandler({});
        return delivered;
    }
    Runtime runtime;
};

// One Runtime at a time: each run is made and ended inside the test.
class UnconfirmedPurchaseTest : public ::testing::Test {
  protected:
    std::filesystem::path data() const { return folder_.path() / "data"; }
    // Lives for the whole test while the runs come and go, so what one run writes is there for the
    // next. The fixture has no Runtime of its own for the same reason.
    ScratchFolder folder_;
};

TEST_F(UnconfirmedPurchaseTest, ASuccessNotConfirmedComesBackAtTheNextStartAndAConfirmedOneNever) {
    // confirm says whether the test calls Confirm, scriptConfirms whether the store carries it
    // out. In the third case Confirm is called without effect, so the order comes back just as if
    // it had not been called.
    struct Case {
        const char* name;
        bool confirm;
        bool scriptConfirms;
        std::vector<std::string> delivered;
    };
    const Case cases[] = {
        {"not confirmed", false, true, {"gem_100 local-order-1"}},
        {"confirmed", true, true, {}},
        {"the app stopped before confirming", true, false, {"gem_100 local-order-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A clean folder for each case, so the order numbers begin at local-order-1 again.
        std::filesystem::remove_all(data());
        {
            StoreRun first(data());
            first.local().script().confirms = c.scriptConfirms;
            EXPECT_TRUE(first.Start().empty());
            std::vector<std::string> orders;
            first.local().Purchase("gem_100", [&](bool ok, std::string, std::string order) {
                if (ok) orders.push_back(order);
            });
            first.Tick();
            ASSERT_EQ(orders, std::vector<std::string>{"local-order-1"});
            if (c.confirm) first.local().Confirm(orders.front());
        }
        // The first run has ended with its block above. This one has a fresh script and shares
        // only the files on disk.
        StoreRun second(data());
        EXPECT_EQ(second.Start(), c.delivered);
        // Order ids go on across runs, so an old one is never handed out again.
        std::vector<std::string> orders;
        second.local().Purchase("gem_100", [&](bool, std::string, std::string order) {
            orders.push_back(order);
        });
        second.Tick();
        EXPECT_EQ(orders, std::vector<std::string>{"local-order-2"});
    }
}

TEST_F(UnconfirmedPurchaseTest, APaymentWhoseAnswerIsLostIsDeliveredAtTheNextStartUntilConfirmed) {
    {
        StoreRun first(data());
        first.Start();
        // Unlike NeverAnswers, this outcome leaves no purchase pending. The order is still kept,
        // and the next start delivers it through the unconfirmed handler.
        first.local().SetOutcome(PurchaseOutcome::PaidNoAnswer);
        int answers = 0;
        first.local().Purchase("gem_100", [&](bool, std::string, std::string) { ++answers; });
        first.Tick(10);
        EXPECT_EQ(answers, 0) << "no answer in the run that paid";
        EXPECT_FALSE(first.local().pendingPurchase()) << "nothing blocks the next purchase";
    }
    {
        StoreRun second(data());
        EXPECT_EQ(second.Start(), std::vector<std::string>{"gem_100 local-order-1"});
        EXPECT_EQ(second.Start(), std::vector<std::string>{"gem_100 local-order-1"})
            << "each Initialize delivers it again until it is confirmed";
        second.local().Confirm("local-order-1");
        EXPECT_TRUE(second.Start().empty());
    }
    // A third run shows that the confirmation was saved to disk and was not just remembered by the
    // second run.
    StoreRun third(data());
    EXPECT_TRUE(third.Start().empty());
}

TEST_F(UnconfirmedPurchaseTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    const auto folder = data() / "purchase_store";
    std::filesystem::create_directories(folder);
    // Four ways to be unreadable: broken JSON, a negative order number, a product that is a
    // number, and a file one byte over the size limit.
    const std::string bad[] = {"{not json", R"({"next_order": -4, "unconfirmed": []})",
                               R"({"next_order": 1, "unconfirmed": [{"product": 5}]})",
                               std::string(LocalPurchaseStore::kMaxFileBytes + 1, ' ')};
    for (const auto& text : bad) {
        // Cut to 40 characters because the last text is longer than the size limit of the file.
        SCOPED_TRACE(text.substr(0, 40));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        storage::WriteFileAtomic(folder / LocalPurchaseStore::kFileName, text);
        StoreRun run(data());
        EXPECT_TRUE(run.Start().empty());
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++kept;
        // The folder is emptied for each text, so exactly one file set aside belongs to this run.
        EXPECT_EQ(kept, 1);
    }
}

}  // namespace
}  // namespace eng::services::test
