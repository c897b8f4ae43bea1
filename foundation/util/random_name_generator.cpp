/*
 * Builds display names by drawing words from three lists, which are either read from a JSON text
 * resource or handed in by the caller. The lists are copied at construction and not changed
 * afterwards, so loading happens once. Both public ways to make a single name check the lists
 * first and then draw by index. The results follow from the order in which the two random sources
 * are used, so with a seeded source, reordering draws changes the names.
 */
#include "foundation/util/random_name_generator.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/codec/json_record.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/text_asset.h"
#include "player/random_source.h"

namespace Brevik {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The limit is 1,048,576 bytes; a resource of exactly that size is still parsed.
constexpr std::size_t kMaxResourceBytes = 1 << 20;

// Turns any failure derived from std::exception into an error log and a NameList with no lists, so
// construction goes on and IsLoaded() is false.
NameList LoadNames() {
    try {
        auto asset = eng::Resources::Load<eng::TextAsset>(RandomNameGenerator::kResourcePath);
        if (!asset) throw std::runtime_error("no such resource");
        if (asset->size() > kMaxResourceBytes) throw std::runtime_error("larger than 1 MiB");
        return eng::codec::ParseJson<NameList>(asset->text());
    } catch (const std::exception& e) {
        eng::log::Get("RandomName")
            ->error("resource \"{}\" cannot be read: {}", RandomNameGenerator::kResourcePath,
                    e.what());
        return {};
    }
}

bool Usable(const std::optional<std::vector<std::string>>& list) {
    return list && !list->empty();
}

}  // namespace

RandomNameGenerator::RandomNameGenerator(std::shared_ptr<RandomSource> random,
                                         std::shared_ptr<RandomSource> global)
    : RandomNameGenerator(std::move(random), std::move(global), LoadNames()) {}

RandomNameGenerator::RandomNameGenerator(std::shared_ptr<RandomSource> random,
                                         std::shared_ptr<RandomSource> global,
                                         const NameList& names)
    : random_(std::move(random)),
      global_(std::move(global)),
      boys_(names.boys),
      girls_(names.girls),
      last_(names.last) {
    if (!random_) throw std::invalid_argument("RandomNameGenerator needs a random source");
    // Without a separate global source both roles share one object, so GetRandomName's choice of
    // list also advances the word sequence.
    if (!global_) global_ = random_;
}

bool RandomNameGenerator::IsLoaded() const {
    // An empty list cannot be drawn from: it counts as missing.
    return Usable(boys_) && Usable(girls_) && Usable(last_);
}

// The upper bound of Range has to be exclusive here, since it is the list size. The list must not
// be empty; callers check IsLoaded() first.
const std::string& RandomNameGenerator::Draw(const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(random_->Range(0, static_cast<int>(list.size())))];
}

std::string RandomNameGenerator::GetRandomName() {
    if (!IsLoaded()) return kUnknown;
    const int which = global_->Range(0, 3);
    const auto& list = which == 0 ? *boys_ : which == 1 ? *girls_ : *last_;
    return Draw(list);
}

// The family name is drawn before the middle names although it is appended last. With first name
// "Tom", family name "Reed", two middle initials and letter draws 0 and 2, the result is "Tom A.
// C. Reed". A middleNames of zero or less adds nothing.
std::string RandomNameGenerator::Generate(NameSex sex, int middleNames, bool initials) {
    if (!IsLoaded()) return kUnknown;
    const auto& firsts = sex == NameSex::Male ? *boys_ : *girls_;
    std::string name = Draw(firsts);
    const std::string family = Draw(*last_);
    for (int i = 0; i < middleNames; ++i) {
        name += ' ';
        if (initials) {
            name += kLetters[static_cast<std::size_t>(random_->Range(0, 26))];
            name += '.';
        } else {
            name += Draw(firsts);
        }
    }
    return name + ' ' + family;
}

std::vector<std::string> RandomNameGenerator::GenerateMany(int count, int maxMiddle,
                                                           std::optional<NameSex> sex,
                                                           std::optional<bool> initials) {
    std::vector<std::string> names;
    if (count <= 0) return names;
    names.reserve(static_cast<std::size_t>(count));
    const int maxM = maxMiddle < 0 ? 0 : maxMiddle;
    for (int i = 0; i < count; ++i) {
        NameSex s = sex.value_or(NameSex::Male);
        bool init = initials.value_or(false);
        // Sex and initials use up a draw only when the caller left them open, and they are settled
        // anew for each name.
        if (!sex) s = random_->Range(0, 2) == 0 ? NameSex::Male : NameSex::Female;
        if (!initials) init = random_->Range(0, 2) == 1;
        // The added 1 makes maxMiddle itself reachable: 2 gives Range(0, 3), so 0, 1 or 2 middle
        // names.
        const int m = random_->Range(0, maxM + 1);
        names.push_back(Generate(s, m, init));
    }
    return names;
}

}  // namespace Brevik
