// Fuzz harness of the parameter document: the fixed plant, ParametryHarmJSON with every
// text, the fixed weights, then a generation (Generuj_AS) when the pseudo-random rule's
// iteration count is within the harness limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "zorv_Lib.h"

using namespace zorv::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Reset();
    ParametryHarmJSON(text.c_str());
    if (!ParamsWithinLimits(text)) return -1;
    DaneWejscioweJSON(Document("plant.json").c_str());
    KryteriaHarmJSON(Document("criteria.json").c_str());
    GenerateAndCheck(false);
    return 0;
}
