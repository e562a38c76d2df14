#include "control/file_interface.h"

#include <sys/stat.h>

#include <string>

#include "control/controller.h"
#include "control/globals.h"
#include "util/dialogs.h"

namespace zorv {

namespace {
bool FileExists(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

bool PobierzDaneZPliku() {
    O_S& os = OS();
    if (!os.PlikIn.empty() && !FileExists(os.PlikIn)) os.PlikIn.clear();
    if (os.PlikIn.empty()) {
        // The user would pick the data file here; without one, nothing is read.
        auto wybor = Dialogi().WybierzPlikDoOdczytu("*.xml;*.mro");
        if (!wybor || !FileExists(*wybor)) return false;
        os.PlikIn = *wybor;
    }
    // Reading the XML exchange file is not available in this version: the model stays
    // as it is and no generation runs.
    return false;
}

}  // namespace zorv
