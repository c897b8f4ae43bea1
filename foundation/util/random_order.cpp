/*
 * Draws the shuffle's sort keys, filling 16 random bytes for each item.
 */
#include "foundation/util/random_order.h"

#include "platform/crypto/random.h"

namespace Brevik::Util {

std::vector<RandomOrder::Key> RandomOrder::DrawKeys(std::size_t count) {
    std::vector<Key> keys(count);
    for (auto& key : keys) eng::crypto::FillRandom(key);
    return keys;
}

}  // namespace Brevik::Util
