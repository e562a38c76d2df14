/*
 * Keeps the process-wide layer pointer, which starts at a static headless layer and returns to it
 * when given nullptr.
 */
#include "util/dialogs.h"


namespace zorv {

namespace {
DialogLayer g_headless;
DialogLayer* g_layer = &g_headless;
}  // namespace

DialogLayer& Dialogi() { return *g_layer; }
void UstawDialogi(DialogLayer* warstwa) { g_layer = warstwa ? warstwa : &g_headless; }

}  // namespace zorv
