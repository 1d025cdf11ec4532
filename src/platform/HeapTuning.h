#pragma once

namespace platform {

// Opening a catalogue builds a hundred thousand small records at once. With
// glibc's default heap policy every fresh page is faulted in separately and
// memory freed on close goes back to the system, to be faulted in again at
// the next open: on virtual machines that costs more than reading the
// catalogue. The program calls this once at start to grow the heap in large
// steps and keep what it freed.
void tuneHeapForCatalogue();

} // namespace platform
