#pragma once
// For tests of what may finish a save: the state folder its record is kept
// in (ScopedStateHome), and a load that also tells what it left alone
// beside the set.
#include <string>
#include <variant>
#include <vector>

#include "FolderContents.h"
#include "ScopedStateHome.h"
#include "SavedSet.h"
#include "platform/save/SaveRecovery.h"

// What a load of the set reads, each line it says of a save cut short that
// it left alone after it ("said: <line>"); or why it was refused.
inline std::string LoadSaying(const SetOfFiles& set) {
    std::vector<platform::FileProblem> leftAlone;
    const auto read = platform::ReadSteadily(
        set.Paths(),
        [&] {
            std::string out;
            for (const std::string& name : set.names)
                out += name + "=" + ReadWithoutWaiting(set.folder + "/" + name) + "\n";
            return out;
        },
        &leftAlone);
    if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return "refused: " + refused->Text();
    std::string out = std::get<std::string>(read);
    for (const platform::FileProblem& line : leftAlone) out += "said: " + line.Text() + "\n";
    return out;
}
