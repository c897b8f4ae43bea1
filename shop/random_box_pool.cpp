/*
 * Keeps the rows that can still be won from the equipment box and the soul box, draws among them
 * by weight and works out their odds in percent. Refresh fills a pool, Draw picks without changing
 * it, and Take books the pick, which may remove a row for later draws. DrawSeries repeats Draw and
 * Take on a copy, so the pool itself stays as it was. Rows and their wins left, like pieces and
 * their levels, sit in parallel vectors that must be changed together. Odds uses the same weights
 * as Draw, so the two agree.
 */
#include "shop/random_box_pool.h"

#include <algorithm>
#include <random>

#include "foundation/util/weighted_picker.h"
#include "player/seeded_random.h"

namespace Brevik::Shop {

namespace {

// A row whose RandomCategory is the first value stands for a second draw among equips_. The second
// value is compared with ItemCategory instead; rows of either sort weigh nothing once equips_ is
// empty.
constexpr const char* kEquipmentList = "PLAYER_EQUIP_LIST";
constexpr const char* kEquipmentKind = "PLAYER_EQUIP";

// A negative weight counts as 0, so it cannot lower a total that other rows share.
int Positive(int weight) {
    return weight > 0 ? weight : 0;
}

double Share(int weight, long long total) {
    // A weight of 25 in a total of 200 gives 12.5; a total of 0 gives 0 instead of a division by
    // zero.
    return total > 0 ? static_cast<double>(weight) / static_cast<double>(total) * 100.0 : 0.0;
}

long long Sum(const std::vector<int>& weights) {
    long long total = 0;
    for (int w : weights) total += Positive(w);
    return total;
}

}  // namespace

std::unique_ptr<RandomSource> MakeBoxRandom() {
    std::random_device entropy;
    return std::make_unique<SeededRandom>(static_cast<int>(entropy()));
}

std::optional<std::size_t> DrawWeighted(const std::vector<int>& weights, RandomSource& random) {
    // With no positive weight there is nothing to pick, and the picker is not asked.
    if (Sum(weights) <= 0) return std::nullopt;
    Util::WeightedPicker<std::size_t> picker(random);
    // Zero weights are added too; the value drawn is the index into weights, which callers use
    // directly on their rows.
    for (std::size_t i = 0; i < weights.size(); ++i) picker.Add(i, Positive(weights[i]));
    return picker.Draw().first;
}

// --- equipment box ----------------------------------------------------------------------

bool EquipBoxPool::IsEquipmentRow(const Box& row) {
    return row.RandomCategory == kEquipmentList;
}

void EquipBoxPool::Refresh(std::vector<Box> rows, std::vector<Equip> equips,
                           const std::function<int(const Box&)>& winsOf,
                           const std::function<int(int equipId)>& levelOf) {
    boxes_.clear();
    boxLeft_.clear();
    for (auto& row : rows) {
        // -1 marks a row without a limit; Take never counts it down.
        int left = -1;
        if (row.LimitCount > 0) {
            // A limit of 3 with 2 wins leaves 1, and with 3 wins the row stays out of the pool.
            // Without winsOf no win is counted.
            left = row.LimitCount - (winsOf ? winsOf(row) : 0);
            if (left <= 0) continue;
        }
        boxes_.push_back(std::move(row));
        boxLeft_.push_back(left);
    }
    equips_.clear();
    levels_.clear();
    for (auto& equip : equips) {
        if (equip.RandomProb <= 0) continue;
        const int level = levelOf ? levelOf(equip.EquipId) : 0;
        // A piece at level 5 of 5 is left out, one at 4 of 5 stays. At level 0 a piece stays
        // whatever its MaxLevel.
        if (level > 0 && level >= equip.MaxLevel) continue;
        equips_.push_back(std::move(equip));
        levels_.push_back(level);
    }
    // Has to follow the loop above, since it depends on whether any piece was kept.
    DropEquipmentRowsIfEmpty();
}

void EquipBoxPool::DropEquipmentRowsIfEmpty() {
    if (!equips_.empty()) return;
    // Runs from the back, so an erase does not shift the rows still to be visited.
    for (std::size_t i = boxes_.size(); i-- > 0;) {
        if (!IsEquipmentRow(boxes_[i])) continue;
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
        boxLeft_.erase(boxLeft_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int EquipBoxPool::LevelOf(int equipId) const {
    for (std::size_t i = 0; i < equips_.size(); ++i)
        if (equips_[i].EquipId == equipId) return levels_[i];
    // Also the answer for a piece that is no longer in the pool, for example one at its maximum.
    return 0;
}

std::vector<int> EquipBoxPool::BoxWeights() const {
    std::vector<int> weights;
    weights.reserve(boxes_.size());
    for (const auto& row : boxes_) {
        const bool equipment = IsEquipmentRow(row) || row.ItemCategory == kEquipmentKind;
        // A weight of 0 is still pushed, so that index i here remains index i in boxes_.
        weights.push_back(equipment && equips_.empty() ? 0 : Positive(row.RandomProb));
    }
    return weights;
}

std::optional<EquipBoxPool::Result> EquipBoxPool::Draw(RandomSource& random) const {
    const auto index = DrawWeighted(BoxWeights(), random);
    if (!index) return std::nullopt;
    // The row is copied, so the result stays valid after Take erases it from the pool.
    Result result{boxes_[*index], std::nullopt};
    if (IsEquipmentRow(result.row)) {
        // The first draw chose only the list row; this second one, weighted by the pieces' own
        // RandomProb, decides which piece is won.
        std::vector<int> weights;
        weights.reserve(equips_.size());
        for (const auto& equip : equips_) weights.push_back(equip.RandomProb);
        const auto piece = DrawWeighted(weights, random);
        if (!piece) return std::nullopt;
        result.equip = equips_[*piece];
    }
    return result;
}

void EquipBoxPool::Take(const Result& result) {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Unlimited rows are passed over, so winning one leaves the boxes as they are.
        if (boxes_[i].pid != result.row.pid || boxLeft_[i] < 0) continue;
        // The last win removes the row together with its counter, and the break below ends the
        // loop before the shifted indexes matter.
        if (--boxLeft_[i] <= 0) {
            boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
            boxLeft_.erase(boxLeft_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
    if (!result.equip) return;
    for (std::size_t i = 0; i < equips_.size(); ++i) {
        if (equips_[i].EquipId != result.equip->EquipId) continue;
        // Winning a piece at level 4 of 5 lifts it to 5 and removes it, so a later draw of the
        // same series cannot raise it further.
        if (++levels_[i] >= equips_[i].MaxLevel) {
            equips_.erase(equips_.begin() + static_cast<std::ptrdiff_t>(i));
            levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
    // If that was the last piece, the list rows go too, and their weight no longer counts in the
    // next draw.
    DropEquipmentRowsIfEmpty();
}

std::optional<std::vector<EquipBoxPool::Result>> EquipBoxPool::DrawSeries(
    int count, RandomSource& random) const {
    // Limits and levels are used up on this copy, so each draw sees the ones before it while the
    // real pool is untouched.
    EquipBoxPool work = *this;
    std::vector<Result> results;
    // A negative count would turn into a huge size_t, hence the clamp; a count of 0 or less
    // returns an empty list, not nullopt.
    results.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        auto result = work.Draw(random);
        // All or nothing: if the seventh of ten draws finds nothing, the six before it are dropped
        // as well.
        if (!result) return std::nullopt;
        work.Take(*result);
        results.push_back(std::move(*result));
    }
    return results;
}

std::vector<EquipBoxPool::Odd> EquipBoxPool::Odds() const {
    const auto weights = BoxWeights();
    const long long boxTotal = Sum(weights);
    long long equipTotal = 0;
    for (const auto& equip : equips_) equipTotal += Positive(equip.RandomProb);
    int equipShare = 0;
    std::vector<Odd> odds;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (IsEquipmentRow(boxes_[i])) {
            // List rows are not listed themselves; their summed weight is divided among the pieces
            // below.
            equipShare += weights[i];
            continue;
        }
        if (weights[i] <= 0) continue;  // never won: not listed
        // Points into boxes_, so the entry is good only until the pool is next changed or
        // destroyed.
        odds.push_back(Odd{&boxes_[i], nullptr, 0, Share(weights[i], boxTotal)});
    }
    for (std::size_t i = 0; i < equips_.size(); ++i) {
        // The chance of a list row times the piece's share among the pieces: list rows of 30 in
        // 100 and a piece of 1 in 4 give 30 * 1 / 4 = 7.5 percent.
        const double percent = equipTotal > 0 ? Share(equipShare, boxTotal) *
                                                    static_cast<double>(equips_[i].RandomProb) /
                                                    static_cast<double>(equipTotal)
                                              : 0.0;
        if (percent <= 0) continue;
        odds.push_back(Odd{nullptr, &equips_[i], levels_[i], percent});
    }
    return odds;
}

// --- soul box ---------------------------------------------------------------------------

int SoulBoxPool::WeightOf(const Row& row) const {
    return Positive(event_ ? row.EventProb : row.RandomProb);
}

void SoulBoxPool::Refresh(std::vector<Row> rows, bool tutorial, bool event,
                          const std::function<int(const Row&)>& winsOf) {
    // Both flags are set before the loop because WeightOf reads event_.
    tutorial_ = tutorial;
    event_ = event;
    rows_.clear();
    left_.clear();
    for (auto& row : rows) {
        // In the tutorial TProb alone decides which rows enter, so a row without a normal weight
        // can be in the pool.
        const int active = tutorial_ ? Positive(row.TProb) : WeightOf(row);
        if (active <= 0) continue;
        int left = -1;
        if (row.LimitCount > 0) {
            left = row.LimitCount - (winsOf ? winsOf(row) : 0);
            if (left <= 0) continue;
        }
        rows_.push_back(std::move(row));
        left_.push_back(left);
    }
}

// Looks only at rows in the pool, so a version whose rows are all used up does not count; an empty
// pool gives nullopt.
std::optional<int> SoulBoxPool::NewestVersion() const {
    std::optional<int> newest;
    for (const auto& row : rows_)
        if (!newest || row.Version > *newest) newest = row.Version;
    return newest;
}

std::vector<int> SoulBoxPool::DrawWeights() const {
    std::vector<int> weights;
    weights.reserve(rows_.size());
    // Normal or event weights come first even in the tutorial: two rows with TProb 1 and weights 0
    // and 20 draw as 0 and 20. Only if both were 0 would they draw as 1 and 1.
    for (const auto& row : rows_) weights.push_back(WeightOf(row));
    // The tutorial's rows may carry no normal weight: they draw by the weight that chose them.
    if (tutorial_ && Sum(weights) <= 0)
        for (std::size_t i = 0; i < rows_.size(); ++i) weights[i] = Positive(rows_[i].TProb);
    return weights;
}

std::optional<SoulBoxPool::Row> SoulBoxPool::Draw(RandomSource& random) const {
    const auto index = DrawWeighted(DrawWeights(), random);
    if (!index) return std::nullopt;
    return rows_[*index];
}

void SoulBoxPool::Take(const Row& row) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Counts down the limited row with this pid; an unlimited row has nothing to book.
        if (rows_[i].pid != row.pid || left_[i] < 0) continue;
        if (--left_[i] <= 0) {
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
            left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        break;
    }
}

std::optional<std::vector<SoulBoxPool::Row>> SoulBoxPool::DrawSeries(int count,
                                                                     RandomSource& random) const {
    // Works on a copy like the equipment series, so a row with one win left cannot come up twice
    // in it.
    SoulBoxPool work = *this;
    std::vector<Row> results;
    results.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        auto row = work.Draw(random);
        if (!row) return std::nullopt;
        work.Take(*row);
        results.push_back(std::move(*row));
    }
    return results;
}

std::vector<SoulBoxPool::Odd> SoulBoxPool::Odds() const {
    const auto weights = DrawWeights();
    const long long total = Sum(weights);
    std::vector<std::size_t> order(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes instead of rows, so weights[i] still belongs to rows_[i]. The order follows
    // the normal weight even during an event, and equal weights keep their pool order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rows_[a].RandomProb > rows_[b].RandomProb;
    });
    std::vector<Odd> odds;
    for (std::size_t i : order) {
        // Rows that entered by TProb but cannot be drawn are not listed.
        if (weights[i] <= 0) continue;
        // The flag marks rows the event makes likelier by weight: with RandomProb 10 and EventProb
        // 30 it is true during the event and false outside it.
        odds.push_back(Odd{&rows_[i], Share(weights[i], total),
                           event_ && rows_[i].RandomProb < rows_[i].EventProb});
    }
    return odds;
}

}  // namespace Brevik::Shop
