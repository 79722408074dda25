#include "platform/save/EarlierJournal.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/save/SaveTraces.h"

namespace platform::traces {

namespace {

// "KQSAVE <n>": the first named files absolutely, the others from the
// journal's folder; from the fourth on a line "W" named the program, and
// the seventh began with a line "S" naming the save. Each file was a line
// "E0" or "E1" whose first field is the file; "END" closed the list.
constexpr std::string_view kHeads[] = {"KQSAVE 7\n", "KQSAVE 6\n", "KQSAVE 5\n", "KQSAVE 4\n",
                                       "KQSAVE 3\n", "KQSAVE 2\n", "KQSAVE 1\n"};

}  // namespace

std::optional<EarlierJournalText> ReadEarlierJournal(std::span<const uint8_t> bytes, const std::string& folder) {
    std::string_view t(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto head = std::find_if(std::begin(kHeads), std::end(kHeads), [&](std::string_view h) { return t.starts_with(h); });
    if (head == std::end(kHeads)) return std::nullopt;
    const auto version = std::end(kHeads) - head;
    t.remove_prefix(head->size());
    EarlierJournalText journal;
    if (version == 7 && !(TakeTag(t, "S") && TakeField(t) && TakeTag(t, "\n"))) return std::nullopt;
    if (version >= 4) {
        if (!TakeTag(t, "W")) return std::nullopt;
        journal.writer = TakeWriter(t);
        if (!journal.writer || !TakeTag(t, "\n")) return std::nullopt;
    }
    while (TakeTag(t, "E0") || TakeTag(t, "E1")) {
        const auto file = TakeField(t);
        if (!file) return std::nullopt;
        journal.files.push_back(version == 1 ? std::string(*file)
                                             : (std::filesystem::path(folder) / std::string(*file)).lexically_normal().string());
        // The rest of the line said what to do with the file, which no
        // version since reads.
        while (!TakeTag(t, "\n"))
            if (!TakeField(t)) return std::nullopt;
    }
    if (!t.starts_with("END\n")) return std::nullopt;
    return journal;
}

}  // namespace platform::traces
