#include "i18n/catalogue.h"

#include <cstdint>

namespace lab3 {
namespace {

// The .mo header: magic, revision, count, then the offsets of the two
// tables of (length, offset) pairs for the originals and the translations.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kCountAt = 8;
constexpr std::size_t kOriginalsAt = 12;
constexpr std::size_t kTranslationsAt = 16;
constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kEntrySize = 8;

class MoReader {
public:
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

    bool readMagic()
    {
        const std::optional<std::uint32_t> magic = word(0);
        if (magic == kSwappedMagic)
            swapped_ = true;
        return magic == kMagic || magic == kSwappedMagic;
    }

    std::optional<std::uint32_t> word(std::size_t at) const
    {
        if (at > bytes_.size() || bytes_.size() - at < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at + i]));
            value |= swapped_ ? byte << (8 * (3 - i)) : byte << (8 * i);
        }
        return value;
    }

    // The index-th string of the table at tableAt: its bytes up to the first
    // NUL, which leaves a plural entry's singular form.
    std::optional<std::string_view> string(std::size_t tableAt, std::size_t index) const
    {
        const std::optional<std::uint32_t> length = word(tableAt + index * kEntrySize);
        const std::optional<std::uint32_t> offset = word(tableAt + index * kEntrySize + 4);
        if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length)
            return std::nullopt;
        const std::string_view text = bytes_.substr(*offset, *length);
        return text.substr(0, text.find('\0'));
    }

private:
    std::string_view bytes_;
    bool swapped_ = false;
};

} // namespace

std::optional<Catalogue> Catalogue::fromMo(std::string_view bytes)
{
    MoReader reader(bytes);
    if (bytes.size() < kHeaderSize || !reader.readMagic())
        return std::nullopt;
    const std::uint32_t count = *reader.word(kCountAt);
    const std::uint32_t originals = *reader.word(kOriginalsAt);
    const std::uint32_t translations = *reader.word(kTranslationsAt);
    Catalogue catalogue;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> msgid = reader.string(originals, i);
        const std::optional<std::string_view> msgstr = reader.string(translations, i);
        if (!msgid || !msgstr)
            return std::nullopt;
        // The empty msgid is the catalogue's header, not a message.
        if (!msgid->empty() && !msgstr->empty())
            catalogue.messages_.emplace(*msgid, *msgstr);
    }
    return catalogue;
}

std::string_view Catalogue::lookup(std::string_view msgid) const
{
    const auto found = messages_.find(msgid);
    return found == messages_.end() ? msgid : std::string_view(found->second);
}

} // namespace lab3
