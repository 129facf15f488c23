/*
 * Supplies floating-point from_chars and to_chars in namespace std, built on the C library, for
 * Emscripten with libc++; other builds get only the include. Both from_chars overloads share
 * parse(), while to_chars() searches for a short text that reads back as the same value.
 */
#include "FromChars.h"

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// strtod on a bounded copy, refusing what std::from_chars refuses.
template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value, std::chars_format fmt) {
    std::from_chars_result bad{first, std::errc::invalid_argument};
    if (first >= last) return bad;
    const char* p = first;
    if (*p == '-') ++p;
    // strtod would skip leading blanks and take a plus sign; from_chars refuses both. p == last
    // catches a lone "-".
    if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        return bad;
    const bool hexWanted = fmt == std::chars_format::hex;
    // The copy supplies the terminator strtod needs, which the caller's range may not have.
    std::string text(first, last);
    if (hexWanted) {
        // std::from_chars reads hex digits without a "0x"; strtod needs one.
        text.insert(static_cast<size_t>(p - first), "0x");
    } else if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // Only the "0" is a number here.
        value = static_cast<T>(first[0] == '-' ? -0.0 : 0.0);
        // For "-0x1F" the result is -0.0 and the end points at the "x".
        return {p + 1, std::errc()};
    }
    errno = 0;
    char* end = nullptr;
    // A float is read as a float: through a double it could be rounded twice.
    const double d =
        sizeof(T) < sizeof(double) ? double(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
    size_t used = static_cast<size_t>(end - text.c_str());
    if (used == 0) return bad;
    if (hexWanted) used -= 2;
    const char* stop = first + used;
    // The caller's value stays unchanged here.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(d);
    return {stop, std::errc()};
}

}  // namespace

namespace std {
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format fmt) {
    return parse(first, last, value, fmt);
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format fmt) {
    return parse(first, last, value, fmt);
}
to_chars_result to_chars(char* first, char* last, double value) {
    char buf[40];
    int n = 0;
    // 0.5 is done at one digit; 17 digits are enough for any double. NaN never equals itself, so
    // value != value ends its search.
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value || value != value) break;
    }
    // The terminator is neither counted nor copied, so a text that exactly fills the range fits.
    if (n <= 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}
}  // namespace std
#endif
