/*
 * Fills a format with its arguments and falls back to the bare format when the two do not fit.
 */
#include "dialogs/dialog_text.h"

#include "platform/codec/codec_error.h"
#include "platform/log/log.h"

namespace Brevik::Dialogs {

std::string FormatOrAsIsArgs(std::string_view format, std::span<const eng::codec::FormatArg> args,
                             std::string_view source) {
    // Only a CodecError counts as a mismatch; other exceptions pass on to the caller.
    try {
        return eng::codec::FormatArgs(format, args);
    } catch (const eng::codec::CodecError&) {
        eng::log::Get("Dialogs")->warn("{} does not fit its {} argument(s), shown as it is", source,
                                       args.size());
        return std::string(format);
    }
}

}  // namespace Brevik::Dialogs
