#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace qm {

namespace {

// One converter per direction and thread: iconv descriptors carry shift
// state and must not be shared, and opening one per call would cost more
// than most of the short texts we convert.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Usable()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; at every byte sequence iconv rejects, appends
    // `replacement` and resumes after `skip(rest)` bytes.
    template <class Skip>
    std::string Run(std::string_view in, std::string_view replacement, Skip skip) {
        std::string out;
        if (!Usable()) return out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(in.size() * 3 / 2 + 4);
        char buffer[256];
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data());
            size_t inLeft = in.size();
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            int error = errno;
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            in.remove_prefix(in.size() - inLeft);
            if (result != static_cast<size_t>(-1) || error == E2BIG) continue;
            // EILSEQ (bad or unmappable) or EINVAL (cut off at the end).
            out += replacement;
            in.remove_prefix(skip(in));
        }
        return out;
    }

private:
    iconv_t cd_;
};

// A rejected CP932 byte is skipped alone, so that a stray lead byte does not
// swallow the ASCII character after it.
size_t SkipOneByte(std::string_view) { return 1; }

// An unmappable character is replaced whole, not byte by byte; a malformed
// lead byte is skipped alone.
size_t SkipUtf8Character(std::string_view rest) {
    unsigned char lead = static_cast<unsigned char>(rest.front());
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > rest.size()) return rest.size();
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Run(cp932, "\xEF\xBF\xBD", SkipOneByte);
}

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Run(utf8, "?", SkipUtf8Character);
}

std::string FirstUtf8Characters(std::string_view utf8, size_t count) {
    size_t end = 0;
    for (size_t characters = 0; end < utf8.size(); ++end) {
        const bool continuation = (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80;
        if (!continuation && characters++ == count) break;
    }
    return std::string(utf8.substr(0, end));
}

}  // namespace qm
