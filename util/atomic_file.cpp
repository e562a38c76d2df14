/*
 * Writes the text to a unique temporary file beside the target, flushes and closes it, gives it
 * the rights a new file would get, then renames it over the target. On any failure the temporary
 * is removed and the first errno is returned.
 */
#include "util/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zorv {

int ZapiszPlikAtomowo(const std::string& path, std::string_view text) {
    std::string tymczasowy = path + ".XXXXXX";
    const int fd = mkstemp(tymczasowy.data());
    // EIO is used when errno is 0, so a failure never returns 0.
    if (fd < 0) return errno ? errno : EIO;
    size_t zapisano = 0;
    int kodBledu = 0;
    while (zapisano < text.size()) {
        const ssize_t n = ::write(fd, text.data() + zapisano, text.size() - zapisano);
        if (n < 0) {
            if (errno == EINTR) continue;
            kodBledu = errno;
            break;
        }
        zapisano += static_cast<size_t>(n);
    }
    if (!kodBledu && ::fsync(fd) != 0) kodBledu = errno;
    if (::close(fd) != 0 && !kodBledu) kodBledu = errno;
    // mkstemp makes the file readable by its owner only; the target gets the usual rights.
    if (!kodBledu) {
        // umask can only be read by setting it, so it is set to 0 and restored at once.
        const mode_t maska = ::umask(0);
        ::umask(maska);
        ::chmod(tymczasowy.c_str(), 0666 & ~maska);
    }
    if (!kodBledu && std::rename(tymczasowy.c_str(), path.c_str()) != 0) kodBledu = errno;
    if (kodBledu) std::remove(tymczasowy.c_str());
    return kodBledu;
}

}  // namespace zorv
