#pragma once
// Why a file could not be read or written, as every file call of the
// program reports it.
#include <string>

namespace platform {

// Why a file could not be read or written: which file, and the system's
// reason as it words it ("No space left on device").
struct FileProblem {
    // SaveElsewhere: the file refuses this save, where a save under another
    // name would go (another user's file, one a new file cannot keep).
    // CutShort: a save of the set was cut short and nothing of the user's
    // finishes it; the set may be read as it stands at his word
    // (platform/save/SaveRecovery.h, SetReading).
    enum class Kind { Missing, TooLong, Failed, SaveElsewhere, CutShort };
    Kind kind = Kind::Failed;
    std::string path;
    std::string reason;

    // "<path>: <reason>", the line a message shows under its own text.
    std::string Text() const { return path + ": " + reason; }
};

// A problem from the errno of a failed call.
FileProblem ProblemOf(const std::string& path, int error);

}  // namespace platform
