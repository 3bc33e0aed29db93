#include "app/lib/RefusalReason.hpp"

namespace zt {

namespace {
std::string Short(const std::string& key) {
    if (key.size() <= kReasonKeyChars) return key;
    // Cut on a character boundary: the bytes after the cut that continue a UTF-8 character go too.
    auto cut = [&](std::size_t at) {
        while (at < key.size() && (static_cast<unsigned char>(key[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    const std::size_t head = cut((kReasonKeyChars - 3) / 2);
    std::size_t tail = key.size() - (kReasonKeyChars - 3 - (kReasonKeyChars - 3) / 2);
    tail = cut(tail);
    return key.substr(0, head) + "..." + key.substr(tail);
}
// A version as the reason shows it: a file can claim any number, the line holds four digits.
std::string Version(long long v) { return v > 9999 ? "9999+" : v < -999 ? "-999-" : std::to_string(v); }
}  // namespace

RefusalReason ReasonFor(const SaveTransfer::Refusal& r) {
    using Fault = SaveTransfer::Fault;
    switch (r.kind) {
        case Fault::Unreadable: return {"SaveRefusedUnreadable", {}};
        case Fault::NotJson: return {"SaveRefusedNotJson", {std::to_string(r.line), std::to_string(r.column)}};
        case Fault::NotAnExport: return {"SaveRefusedNotExport", {}};
        case Fault::NewerFormat:
            return {"SaveRefusedNewer", {Version(r.version), Version(SaveTransfer::kFormatVersion)}};
        case Fault::UnknownFormat: return {"SaveRefusedUnknownFormat", {Version(r.version)}};
        // The key is in the log; the line has room for the type alone.
        case Fault::UnknownType: return {"SaveRefusedUnknownType", {Short(r.type)}};
        case Fault::BadValue: return {"SaveRefusedBadValue", {Short(r.key)}};
        case Fault::NotSaved:
        case Fault::None: break;
    }
    return {"SaveRefusedNotSaved", {}};
}

}  // namespace zt
