#include "HeapTuning.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace platform {

namespace {

constexpr const char *tunablesVariable = "GLIBC_TUNABLES";
// The tunable as it is named, and as it is set.
constexpr std::string_view hugePageTunable = "glibc.malloc.hugetlb=";
constexpr const char *hugePagesOn = "glibc.malloc.hugetlb=1";

// "always" or "madvise": glibc's tunable asks with madvise, which both grant.
bool HugePagesOnRequest()
{
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream text;
    text << file.rdbuf();
    const std::string modes = text.str();
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

// Valgrind follows no exec unless asked to: the started process would run
// outside it, so a process under valgrind keeps its start.
bool UnderValgrind()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload") != nullptr;
}

} // namespace

void tuneHeapForCatalogue()
{
    // 32 MiB is the largest threshold glibc takes; above the default's 128
    // KiB every large buffer was mapped, faulted in and unmapped again at
    // each use.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

std::string TunablesWithHugePageHeap(const std::string &current)
{
    std::stringstream items(current);
    std::string item;
    while (std::getline(items, item, ':')) {
        if (item.rfind(hugePageTunable, 0) == 0)
            return {};
    }
    return current.empty() ? std::string(hugePagesOn) : current + ':' + hugePagesOn;
}

void restartWithHugePageHeap(char **argv)
{
    if (!argv || !argv[0] || UnderValgrind() || !HugePagesOnRequest())
        return;
    const char *current = std::getenv(tunablesVariable);
    const std::string wanted = TunablesWithHugePageHeap(current ? current : "");
    if (wanted.empty())
        return;
    // The program's own path, not /proc/self/exe: the process is named
    // after the file it started from, and "exe" is no name to find it by.
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    const std::string kept = current ? current : "";
    if (::setenv(tunablesVariable, wanted.c_str(), 1) != 0)
        return;
    ::execv(path, argv);
    if (current)
        ::setenv(tunablesVariable, kept.c_str(), 1);
    else
        ::unsetenv(tunablesVariable);
}

void startWithCatalogueHeap(char **argv)
{
    restartWithHugePageHeap(argv);
    tuneHeapForCatalogue();
}

} // namespace platform
