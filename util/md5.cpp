/*
 * Computes MD5 through libcrypto's EVP interface and spells the digest in upper-case hexadecimal,
 * high nibble of each byte first.
 */
#include "util/md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace zorv {

std::string MD5Hex(std::string_view tekst) {
    // The unique_ptr frees the context on every path, including the throw when a step fails.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char skrot[EVP_MAX_MD_SIZE];
    unsigned int dlugosc = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), tekst.data(), tekst.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), skrot, &dlugosc) != 1)
        throw std::runtime_error("MD5: libcrypto could not compute the digest");
    static const char kHex[] = "0123456789ABCDEF";
    std::string wynik;
    wynik.reserve(2 * dlugosc);
    for (unsigned int i = 0; i < dlugosc; ++i) {
        // A byte 0xA7 gives 'A' then '7'.
        wynik.push_back(kHex[skrot[i] >> 4]);
        wynik.push_back(kHex[skrot[i] & 0x0F]);
    }
    return wynik;
}

}  // namespace zorv
