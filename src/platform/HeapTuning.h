#pragma once

#include <string>

namespace platform {

// Opening a catalogue builds a hundred thousand small records at once. With
// glibc's default heap policy every fresh page is faulted in separately and
// memory freed on close goes back to the system, to be faulted in again at
// the next open: on virtual machines that costs more than reading the
// catalogue. The program calls this once at start to grow the heap in large
// steps and keep what it freed, large buffers included (a PDF page's
// stream is compressed through two 10 MB buffers).
void tuneHeapForCatalogue();

// The records are made by several loading threads, each with a heap of its
// own, so only glibc itself can back all of them with transparent huge
// pages; it reads that setting (the tunable glibc.malloc.hugetlb) from the
// environment when a process starts. Called first thing in main: when the
// system offers huge pages on request and the environment does not name
// the tunable, the process starts its own file once more with it (under its
// own name); otherwise, or when that fails, it returns and the start goes on
// with small pages.
void restartWithHugePageHeap(char **argv);

// Both, in that order: the heap as the program has it from its start
// (first thing in main, also in the benchmarks that measure the program).
void startWithCatalogueHeap(char **argv);

// GLIBC_TUNABLES with the heap's huge pages added to what it holds, or ""
// when it names them already (a choice of the user's, kept).
std::string TunablesWithHugePageHeap(const std::string &current);

} // namespace platform
