#include "core/answer_check.h"

#include "core/cp932.h"

#include <optional>
#include <unicode/normalizer2.h>
#include <unicode/rbnf.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace hayakuchi {

namespace {

// Blanks are whatever Unicode calls white space, the ideographic space included.
bool isSeparator(UChar32 c) {
    switch (c) {
    case u',':
    case u'、':
    case u'，':
    case u'・':
    case u'-':
    case u'‐':
    case u'ー':
        return true;
    default:
        return u_isUWhiteSpace(c);
    }
}

// A digit 0 to 9 by the character's numeric value in Unicode's data: ASCII digits and the kanji
// 〇 一 二 … 九, which read place by place (一〇〇〇, 〇八一五) keep their leading zeros.
int digitValue(UChar32 c) {
    const double value = u_getNumericValue(c);
    if (value == U_NO_NUMERIC_VALUE || value < 0 || value > 9 || value != static_cast<int>(value))
        return -1;
    return static_cast<int>(value);
}

// Kanji numerals with place words (二百八十六, 三千, 二万五千) as digits, read by ICU's Japanese
// spelled-out number rules; nothing when the whole text is not such a number.
std::optional<std::string> spelledOutNumber(const icu::UnicodeString& text) {
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (u_getNumericValue(text.char32At(i)) == U_NO_NUMERIC_VALUE)
            return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat rules(icu::URBNF_SPELLOUT, icu::Locale::getJapanese(), status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::Formattable number;
    icu::ParsePosition parsed(0);
    rules.parse(text, number, parsed);
    status = U_ZERO_ERROR;
    const int64_t value = number.getInt64(status);
    if (parsed.getIndex() != text.length() || U_FAILURE(status) || value < 0)
        return std::nullopt;
    return std::to_string(value);
}

} // namespace

std::string comparableAnswer(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString normal = U_SUCCESS(status) ? nfkc->normalize(source, status) : source;
    if (U_FAILURE(status))
        normal = source;

    icu::UnicodeString kept;
    bool allDigits = true;
    for (int32_t i = 0; i < normal.length(); i = normal.moveIndex32(i, 1)) {
        const UChar32 c = normal.char32At(i);
        if (isSeparator(c))
            continue;
        kept.append(c);
        allDigits = allDigits && digitValue(c) >= 0;
    }
    std::string result;
    if (allDigits) {
        for (int32_t i = 0; i < kept.length(); i = kept.moveIndex32(i, 1))
            result += static_cast<char>('0' + digitValue(kept.char32At(i)));
        return result;
    }
    if (auto number = spelledOutNumber(kept))
        return *number;
    kept.toUTF8String(result);
    return result;
}

bool answerMatches(std::string_view typed, std::string_view heldAnswer) {
    const std::string typedForm = comparableAnswer(typed);
    return !typedForm.empty() && typedForm == comparableAnswer(decodeCp932(heldAnswer));
}

} // namespace hayakuchi
