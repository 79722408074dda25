#pragma once
// What an earlier version of the program wrote beside a set for a save
// under way: a journal naming each file of the save with its temporary file,
// its backup and what each held, and a marker per file leading to that
// journal. Tests plant them as an upgrade finds them, or as someone who
// wants them believed would write them.
#include <string>
#include <vector>

#include "FolderContents.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"

namespace earlier_journals {

// A program of another machine, which nothing here can tell has ended.
inline platform::traces::Writer OnVm2() { return {"vm2", "", "", "", 4242, 0}; }
// A program of this machine that made a save and has ended, as a save cut
// short names it.
inline platform::traces::Writer GoneWriter() {
    platform::traces::Writer gone = platform::traces::ThisProcess();
    ++gone.started;
    return gone;
}

inline std::string Field(const std::string& text) { return " " + std::to_string(text.size()) + ":" + text; }
// How a journal wrote what a file held.
inline std::string Print(const std::string& bytes) {
    return platform::traces::FingerprintOfBytes(Bytes(bytes)).Text();
}
struct Entry {
    std::string target, temp, backup, old, fresh;
    std::string oldFile = "-";  // the old file's device and inode ("dev:ino"), which the 5th version on said
};
// The journal of a save of the files each entry names, as the version
// `version` wrote it (the 3rd named no program, the 7th began with the
// save it belonged to).
inline std::string JournalText(const std::vector<Entry>& entries, int version,
                               const platform::traces::Writer& writer = OnVm2()) {
    std::string text = "KQSAVE " + std::to_string(version) + "\n";
    if (version >= 7) text += "S" + Field("0123456789abcdef0123456789abcdef") + "\n";
    if (version >= 4) {
        text += "W";
        platform::traces::AppendWriter(text, writer);
        text += "\n";
    }
    for (const Entry& e : entries) {
        text += "E1";
        for (const std::string* field : {&e.target, &e.temp, &e.backup, &e.old, &e.fresh}) text += Field(*field);
        if (version == 4 || version == 5) text += Field("-");
        if (version >= 5) text += Field(e.oldFile);
        if (version == 5) text += Field("R");
        text += "\n";
    }
    return text + "END\n";
}
// Its marker of the file `name`, leading to `journal` (the 3rd version of
// markers, and the 1st, named the journal and the file).
inline std::string EarlierMarker(const std::string& journal, const std::string& name, int version = 3) {
    return "KQMARK " + std::to_string(version) + "\n" + Field(journal) + Field(name) + "\n";
}

}  // namespace earlier_journals
