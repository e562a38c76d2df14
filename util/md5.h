// MD5 digest (RFC 1321) of a text, as the schedule history uses it to recognise
// identical schedules. Computed through OpenSSL libcrypto's EVP interface.
#pragma once

#include <string>
#include <string_view>

namespace zorv {

// MD5 of the bytes of `tekst` as 32 upper-case hexadecimal digits, byte by byte, high
// half first ("" -> "D41D8CD98F00B204E9800998ECF8427E"). Throws std::runtime_error only
// when libcrypto cannot compute a digest at all.
std::string MD5Hex(std::string_view tekst);

}  // namespace zorv
