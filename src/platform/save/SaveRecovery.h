#pragma once
// Finishing the saves a dead process cut short, and holding a set of files
// steady while it is read.
//
// A save is finished or undone only while the user's own record of it
// (platform/save/SaveRecord.h) says it is under way, from the journal that
// record holds: rolled back, or rolled forward where the record says it was
// committed. Whoever does it holds every folder the journal touches
// exclusively, so no save, load or other recovery meets it half-way; under
// sudo it takes the ids of the user who ran it. A folder's list is read only
// for the temporary files and markers left in it.
//
// What stands beside a set is never authority: a journal found through the
// markers of its files that no record of the user's holds (a copy of one put
// back after its save ended, one renamed, another user's, another machine's,
// an earlier version's, or his own once his state folder is lost) is never
// carried out. A load reads the set where its files stand, one and all, as
// that save found them or as it left them, and says so in one line;
// otherwise it is refused, saying what stands, and where the journal is the
// user's own the set can be made whole at his word (MakeWhole). A save
// clears such a journal of his own beside a set that stands whole (with its
// temporary files, backups and markers); another user's trace is never
// removed, and refuses a save of the files it names while it stands. A
// journal outside its own folder is carried out only by a save or load of
// a set that resolves to the file. Temporary files and markers of the
// user's own that nobody holds or needs are removed; a backup outside any
// journal is never removed, since it may be the only copy of a file.
//
// Where the file system keeps no locks, a save is carried out only when
// the program its journal records as its writer is known to be gone (this
// machine, and a later boot or no such process); one that may still run is
// named in the refusal.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/OpenFolder.h"
#include "platform/save/FolderLocks.h"
#include "platform/SafeFile.h"

namespace platform {

// Finishes the saves cut short that touch `files` (reached, the first the
// file a message names), holding the folders of `files` and of any journal
// it carries out exclusively in `locks`; a journal in another folder is
// reached through `folders`. Nothing when none of `files` is kept from a
// save; else why, said of the file or the journal (a CutShort problem where
// MakeWhole may put the set right).
std::optional<FileProblem> RecoverSavesOf(std::span<const Place> files, FolderLocks& locks, Folders& folders,
                                          std::chrono::steady_clock::time_point deadline);

// At the user's word, after a load or save of `files` (reached) was refused
// with a CutShort problem: puts the set back as it was before the save cut
// short where its old contents all stand, else as that save left it, and
// removes the save's traces. Acts only where each file it would put at a
// name of the set is the user's own and holds what the journal says; else
// changes nothing and says which file stands in the way.
std::optional<FileProblem> MakeWhole(std::span<const Place> files);

// A set of files held steady while it is read. Its folders are held shared
// where they can be, so no save or recovery of a process that holds them
// changes the set; a folder that cannot be held (one that may be entered
// but not listed) is watched instead: whatever a save changes meanwhile
// shows in Unchanged.
class SetReading {
public:
    SetReading() = default;
    SetReading(const SetReading&) = delete;
    SetReading& operator=(const SetReading&) = delete;

    // Holds `files` (each reached first; the first is the file a message
    // names) once no save of them is under way or left cut short, waiting
    // until `deadline`. Nothing when held, else why not (a link on a path
    // that is not followed, a save cut short that cannot be finished and
    // left the set mixed, a journal or marker that cannot be read, another
    // program saving).
    std::optional<FileProblem> Hold(std::span<const std::string> files,
                                    std::chrono::steady_clock::time_point deadline);
    // The same for files reached already, in the folders their caller holds
    // (kept for every later step): no walk is taken again, and a message
    // names a file by its place's Path().
    std::optional<FileProblem> Hold(std::span<const Place> files, std::chrono::steady_clock::time_point deadline);
    // Whether every file still stands as it stood when held: false when a
    // save changed the set meanwhile, so what was read may be mixed.
    bool Unchanged() const;
    // The files held, where they were reached, in the order named: a read
    // of the set reads them there.
    std::span<const Place> Held() const { return files_; }
    // What a save cut short left beside the set that nothing of the user's
    // vouches for and that was left alone, the set standing whole: one line
    // each.
    const std::vector<FileProblem>& LeftAlone() const { return leftAlone_; }

private:
    struct Seen {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long changedSeconds = 0, changedNanoseconds = 0;
        bool operator==(const Seen&) const = default;
    };
    static Seen Look(const Place& file);
    std::optional<FileProblem> HoldAt(std::vector<Place> files, const std::string& forPath,
                                      std::chrono::steady_clock::time_point deadline);

    FolderLocks locks_;
    Folders folders_;
    std::vector<Place> files_;
    std::vector<Seen> seen_;
    std::vector<FileProblem> leftAlone_;
};

namespace detail {

template <class File, class Read>
auto ReadSteadily(std::span<const File> files, const std::string& named, Read&& read,
                  std::vector<FileProblem>* leftAlone) {
    constexpr bool kAtPlaces = std::is_invocable_v<Read&, std::span<const Place>>;
    using Result = typename std::conditional_t<kAtPlaces, std::invoke_result<Read&, std::span<const Place>>,
                                               std::invoke_result<Read&>>::type;
    const auto deadline = LockDeadline();
    for (;;) {
        SetReading reading;
        if (auto refused = reading.Hold(files, deadline)) return std::variant<Result, FileProblem>(*refused);
        auto result = [&] {
            if constexpr (kAtPlaces) return read(reading.Held());
            else return read();
        }();
        if (reading.Unchanged()) {
            if (leftAlone) *leftAlone = reading.LeftAlone();
            return std::variant<Result, FileProblem>(std::move(result));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::variant<Result, FileProblem>(SavingElsewhere(named));
    }
}

}  // namespace detail

// Runs `read` over the set `files` while it is held steady, again when a
// save changed the set meanwhile: what `read` returns from one whole set, or
// why the set could not be held. A `read` that takes the places the files
// were reached at (std::span<const Place>, in the order named) reads them
// there. `leftAlone`, where given, gets a line for each save cut short that
// another program made and the read left alone (SetReading::LeftAlone).
template <class Read>
auto ReadSteadily(std::span<const std::string> files, Read&& read, std::vector<FileProblem>* leftAlone = nullptr) {
    return detail::ReadSteadily(files, files.front(), std::forward<Read>(read), leftAlone);
}

// The same for files reached already: every round holds and reads them in
// the folders their caller reached, and none walks to them again.
template <class Read>
auto ReadSteadily(std::span<const Place> files, Read&& read, std::vector<FileProblem>* leftAlone = nullptr) {
    return detail::ReadSteadily(files, files.front().Path(), std::forward<Read>(read), leftAlone);
}

}  // namespace platform
