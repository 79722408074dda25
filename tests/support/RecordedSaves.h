#pragma once
// For tests of what may finish a save: the state folder its record is kept
// in (ScopedStateHome) and the records in it, and a load that also tells
// what it left alone beside the set, or reads it as it stands at the user's
// word.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "FolderContents.h"
#include "ScopedStateHome.h"
#include "SavedSet.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"

// What the program keeps in the state folder `stateHome` (XDG_STATE_HOME):
// the records of saves under way, by name; none where it made no folder.
inline FolderContents RecordsIn(const std::string& stateHome) {
    const std::string folder = stateHome + "/kq314";
    return std::filesystem::is_directory(folder) ? Contents(folder) : FolderContents{};
}

// Whether the record `bytes` reads as one and names a file of its save: one
// its save began to write when it was killed, or that names no file yet,
// does not.
inline bool NamesAFile(const std::string& bytes) {
    const auto record = platform::traces::DecodeRecord(Bytes(bytes));
    return record && !record->files.empty();
}

// What a load of the set reads, each line it says of what it left alone
// beside the set after it ("said: <line>"); or why it was refused. With
// `asItStands`, the user said to open a set a save cut short as it stands.
inline std::string LoadSaying(const SetOfFiles& set, bool asItStands = false) {
    std::vector<platform::FileProblem> leftAlone;
    const auto read = platform::ReadSteadily(set.Paths(), [&] { return set.ReadNow(); }, &leftAlone, asItStands);
    if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return "refused: " + refused->Text();
    std::string out = std::get<std::string>(read);
    for (const platform::FileProblem& line : leftAlone) out += "said: " + line.Text() + "\n";
    return out;
}
