// Fuzz harness of the input document: DaneWejscioweJSON with every text, then, for a
// readable document within the harness limits, a generation with the fixed parameters and
// weights (Generuj_S, with the control check of the planned times against the input).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "zorv_Lib.h"

using namespace zorv::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Reset();
    if (!InspectInput(text)) return -1;  // too large for a short generation: not worth keeping
    ParametryHarmJSON(Document("params.json").c_str());
    DaneWejscioweJSON(text.c_str());
    KryteriaHarmJSON(Document("criteria.json").c_str());
    GenerateAndCheck(true);
    return 0;
}
