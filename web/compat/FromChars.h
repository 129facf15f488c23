// The standard library of the browser toolchain (emscripten's libc++) has no floating-point
// std::from_chars nor std::to_chars; every engine file of a browser build sees these in their
// place (the build includes this header first). Reading behaves as the standard one does: no
// leading space or '+', no hexadecimal unless asked, the C locale, the value left alone when out
// of range. Writing gives the shortest text that reads back to the same double (as "%g" writes
// it, which may pick the other of the fixed and exponent forms than the standard one would).
#pragma once
#include <charconv>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION)
namespace std {
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt = chars_format::general);
to_chars_result to_chars(char* first, char* last, double value);
}  // namespace std
#endif
