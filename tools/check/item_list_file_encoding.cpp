#include "tools/check/item_list_file_encoding.h"

#include "core/cp932.h"
#include "core/utf8_text.h"

namespace hayakuchi {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x9FFF) || // kanji
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility kanji
           (c >= 0xFF01 && c <= 0xFF9F) || // full-width forms, half-width katakana
           (c >= 0x2010 && c <= 0x2312) || // dashes, quotes, arrows, ★ and other symbols
           (c >= 0x25A0 && c <= 0x266F);
}

// The file's name quoted for a shell, so that the command can be pasted as it stands.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The first run of characters beyond ASCII (a word such as 部屋番号), at most 24 of them.
std::string sampleWord(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) < 0x80)
        ++start;
    std::size_t end = start;
    for (int characters = 0; end < text.size() && characters < 24; ++characters) {
        std::size_t next = end;
        const std::optional<char32_t> code = nextCodePoint(text, next);
        if (!code || *code < 0x80)
            break;
        end = next;
    }
    return std::string(text.substr(start, end - start));
}

} // namespace

bool looksLikeUtf8(std::string_view bytes) {
    const bool marked = bytes.starts_with(ByteOrderMark);
    int wide = 0;
    int japanese = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::optional<char32_t> code = nextCodePoint(bytes, i);
        if (!code) {
            // Only the last character may be cut off, where a start of the file was given.
            if (bytes.size() - i < 4 && static_cast<unsigned char>(bytes[i]) >= 0xC2) {
                std::size_t k = i + 1;
                while (k < bytes.size() && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80)
                    ++k;
                if (k == bytes.size())
                    break;
            }
            return false;
        }
        if (*code >= 0x80) {
            ++wide;
            japanese += isJapanese(*code) ? 1 : 0;
        }
    }
    return marked || (wide > 0 && 2 * japanese >= wide);
}

std::optional<std::string> utf8ItemListFileProblem(std::string_view bytes,
                                                   const std::filesystem::path& file) {
    if (!looksLikeUtf8(bytes))
        return std::nullopt;
    const std::string name = shellQuoted(file.string());
    const std::string converted = shellQuoted(file.string() + ".cp932");
    // iconv cannot give the byte-order mark a code page 932 form; sed drops it first.
    const std::string command =
        (bytes.starts_with(ByteOrderMark)
             ? "sed '1s/^\\xEF\\xBB\\xBF//' " + name + " | iconv -f UTF-8 -t CP932"
             : "iconv -f UTF-8 -t CP932 " + name) +
        " > " + converted + " && mv " + converted + " " + name;
    std::string problem = "the item-list file is saved in UTF-8, but the drill reads code page 932 "
                          "(Shift-JIS)";
    const std::string sample =
        sampleWord(bytes.substr(bytes.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0));
    if (!sample.empty())
        problem += ": “" + sample + "” would show as “" + decodeCp932(sample) + "”";
    return problem + ". Convert it with: " + command +
           " — or make the material with hayakuchi-make-material, which writes code page 932.";
}

} // namespace hayakuchi
