#pragma once

#include <QString>

#include <cstdint>

namespace engine {

// Marks a catalogue file as ours ("TVX2"), so that any other SQLite file
// reads as a foreign file instead of an empty catalogue.
inline constexpr std::uint32_t CatalogueApplicationId = 0x54565832;

// The bytes of a catalogue file's first page that say what the file is:
// SQLite's header.
inline constexpr int CatalogueHeaderSize = 100;

// Whether the first bytes of a catalogue file can begin the file of the
// given size: SQLite's header, this program's id, a valid page size, and a
// page count that, at that page size, makes that size. Needs only the
// header, so a file that is to be written can be refused after its first
// page, long before a hostile size has filled the disk. Empty when it
// holds; else the German reason (fewer than CatalogueHeaderSize bytes is
// one).
QString CatalogueHeaderProblem(const char *bytes, qint64 count, qint64 fileSize);

} // namespace engine
