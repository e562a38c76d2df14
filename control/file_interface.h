// The file interface of the library: the model from a data file instead of the JSON
// documents of the host.
#pragma once

namespace zorv {

// The load of the file interface: the model from the XML data file named by PlikIn,
// falling back to the open-file dialog; then generation. Returns true when a model
// was loaded and generated.
bool PobierzDaneZPliku();

}  // namespace zorv
