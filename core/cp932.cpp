/*
 * Converts text between code page 932 and UTF-8 through iconv. Both directions share convert,
 * which runs the loop and grows the buffer; they differ in the callback for a byte that will not
 * convert, where decoding puts in U+FFFD and goes on, and encoding throws.
 */
#include "core/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace hayakuchi {
namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

IconvHandle openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1, not null, so this is tested before the handle takes
    // ownership.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    return IconvHandle(cd);
}

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Runs iconv over the whole input; on a byte it cannot convert, onInvalid(output, offset of the
// byte in the input) decides what to do (append a replacement and skip, or throw).
template <typename OnInvalid>
std::string convert(iconv_t cd, std::string_view input, std::size_t outputFactor,
                    OnInvalid onInvalid) {
    std::string output;
    output.resize(input.size() * outputFactor + 8);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        // iconv has already moved in and inLeft past what it converted, so the loop resumes there;
        // out is recomputed each round because resize can move the storage.
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: an invalid or truncated character at *in.
        output.resize(used);
        // The buffer has just been cut to the bytes written, so the callback can append right
        // behind them and read its size as the text offset.
        onInvalid(output, static_cast<std::size_t>(in - input.data()));
        used = output.size();
        output.resize(used + inLeft * outputFactor + 8);
        ++in;
        --inLeft;
        // Puts the converter back in its initial state before it goes on at the next byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(used);
    return output;
}

} // namespace

std::string decodeCp932(std::string_view bytes, std::vector<UndecodableByte>* undecodable) {
    bool ascii = true;
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    if (ascii)
        return std::string(bytes);
    auto cd = openConverter("UTF-8", "CP932");
    return convert(cd.get(), bytes, 3, [undecodable](std::string& out, std::size_t offset) {
        // Recorded before the append, so textOffset is where U+FFFD starts: "A" and then a lone
        // 0x81 give offsets 1 and 1.
        if (undecodable)
            undecodable->push_back({offset, out.size()});
        out.append(ReplacementCharacter);
    });
}

std::string encodeCp932(std::string_view utf8) {
    auto cd = openConverter("CP932", "UTF-8");
    return convert(cd.get(), utf8, 2, [utf8](std::string&, std::size_t) {
        throw std::invalid_argument("text has no code page 932 form: " + std::string(utf8));
    });
}

} // namespace hayakuchi
