#include "HeapTuning.h"

#include <malloc.h>

namespace platform {

void tuneHeapForCatalogue()
{
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

} // namespace platform
