#include "BenchSupport.h"

#include <sys/resource.h>

namespace benchsupport {

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace benchsupport
