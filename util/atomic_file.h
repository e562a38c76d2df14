// Writing a whole file so that readers see the old content or the new one, never a part:
// the text goes to a temporary file next to the target, is flushed to disk and renamed over it.
#pragma once

#include <string>
#include <string_view>

namespace zorv {

// 0 when `path` now holds `text`, else the errno of the step that failed (the temporary
// file is removed then). The file gets the usual rights (0666 less the umask).
int ZapiszPlikAtomowo(const std::string& path, std::string_view text);

}  // namespace zorv
