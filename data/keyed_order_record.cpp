/*
 * Rebuilds a purchase record from its saved form; a bad time loses only the time, while key and
 * order id are kept.
 */
#include "data/keyed_order_record.h"

#include "platform/log/log.h"

namespace Brevik {

KeyedOrderRecord::KeyedOrderRecord(const DTO& dto) : key_(dto.key), order_(dto.order) {
    if (Util::IsValidTicks(dto.ts)) {
        time_ = Util::FromTicks(dto.ts);
    } else {
        eng::log::Get("Records")->warn("purchase record '{}': stored time {} is not a date-time",
                                       dto.key, dto.ts);
    }
}

}  // namespace Brevik
