// SaveJournal: an optional log of every save, for the kill soak (`--save-journal FILE`): the line
// "begin <seq> <key or file> <value>" is appended before a save and "done <seq>" once it reached
// the disk, each with a single write(), so a process killed at any instant leaves whole lines.
// <value> is the saved value as JSON text (a settings value, or a file's whole text); a deleted
// key is "null", and deleting every key is "begin <seq> * {}". Sequence numbers count from 1 in
// each process. With no journal open every call does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SaveJournal {
  public:
    // Appends to `path` from now on (creating it); false with `reason` set when it cannot be
    // opened.
    static bool Open(const std::string& path, std::string* reason);
    static void Close();
    // Before a save; the number to give Done (0 when no journal is open).
    static uint64_t Begin(std::string_view name, std::string_view value);
    // After the save reached the disk.
    static void Done(uint64_t seq);
};

}  // namespace engine
