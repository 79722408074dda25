#pragma once
// What an earlier version of this program wrote beside a set while it saved
// it: a journal, which its markers name. No version since writes one, and
// nothing in it is carried out: it is read only to tell the user who finds
// that save cut short which files it replaced and which program made it.
// For the file layer's own use.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/save/SaveWriter.h"

namespace platform::traces {

struct EarlierJournalText {
    std::optional<Writer> writer;    // the versions before the fourth did not say
    std::vector<std::string> files;  // absolute, its own folder being `folder`
};
// Nothing where the bytes are no journal of an earlier version.
std::optional<EarlierJournalText> ReadEarlierJournal(std::span<const uint8_t> bytes, const std::string& folder);

}  // namespace platform::traces
