#pragma once
// Finishing the saves a dead process cut short, and holding a set of files
// steady while it is read.
//
// A save is finished or undone only while the user's own record of it
// (platform/save/SaveRecord.h) says it is under way, and only as far as its
// own files go (platform/save/CarryOut.h): rolled back, or rolled forward
// where the record says it was committed; a record whose save left nothing
// of its own beside the set is over, and goes without touching the set.
// Whoever does it holds every folder the record touches exclusively, so no
// save, load or other recovery meets it half-way; under sudo it takes the
// ids of the user who ran it.
//
// Nothing found beside a set moves a file of it. Where markers of a save
// stand that no record of the user's names (his state folder lost or made
// anew, another state folder, an earlier version's save, another machine's,
// another user's), or his record cannot put back what it must, a load is
// told what stands (a CutShort problem), and may read the set as it stands
// at the user's word; nothing of it is changed. Another user's marker beside
// a file of the user's own keeps no load from it (only his own saves change
// his files): the load says so in a line. A save replaces the user's own
// markers that no save holds; another user's refuses it. The temporary
// files of his own that no record names go only where they are empty (their
// save never wrote them, and they hold nothing); a backup no record names is
// never removed, since it may be the only copy of a file.
//
// Where the file system keeps no locks, a save is carried out only when
// the program its record names is known to be gone (this machine, and a
// later boot or no such process); one that may still run is named in the
// refusal.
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
// file a message names) as the user's records say, holding the folders of
// `files` and of any record it carries out exclusively in `locks`. Nothing
// when none of `files` is kept from a save; else why (another program
// saving, a save that may still run). A record that cannot put back what it
// must keeps no save from the set: the save writes every file anew.
std::optional<FileProblem> RecoverSavesOf(std::span<const Place> files, FolderLocks& locks, Folders& folders,
                                          std::chrono::steady_clock::time_point deadline);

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
    // that is not followed, a marker that cannot be read, another program
    // saving, or a save cut short that nothing of the user's finishes: a
    // CutShort problem, unless `asItStands`, his word to read the set as it
    // stands).
    std::optional<FileProblem> Hold(std::span<const std::string> files,
                                    std::chrono::steady_clock::time_point deadline, bool asItStands = false);
    // The same for files reached already, in the folders their caller holds
    // (kept for every later step): no walk is taken again, and a message
    // names a file by its place's Path().
    std::optional<FileProblem> Hold(std::span<const Place> files, std::chrono::steady_clock::time_point deadline,
                                    bool asItStands = false);
    // Whether every file still stands as it stood when held: false when a
    // save changed the set meanwhile, so what was read may be mixed.
    bool Unchanged() const;
    // The files held, where they were reached, in the order named: a read
    // of the set reads them there.
    std::span<const Place> Held() const { return files_; }
    // What stands beside the set that the load left alone: another user's
    // marker beside a file of the user's own, one line each.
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
                                      std::chrono::steady_clock::time_point deadline, bool asItStands);

    FolderLocks locks_;
    Folders folders_;
    std::vector<Place> files_;
    std::vector<Seen> seen_;
    std::vector<FileProblem> leftAlone_;
};

namespace detail {

template <class File, class Read>
auto ReadSteadily(std::span<const File> files, const std::string& named, Read&& read,
                  std::vector<FileProblem>* leftAlone, bool asItStands) {
    constexpr bool kAtPlaces = std::is_invocable_v<Read&, std::span<const Place>>;
    using Result = typename std::conditional_t<kAtPlaces, std::invoke_result<Read&, std::span<const Place>>,
                                               std::invoke_result<Read&>>::type;
    const auto deadline = LockDeadline();
    for (;;) {
        SetReading reading;
        if (auto refused = reading.Hold(files, deadline, asItStands))
            return std::variant<Result, FileProblem>(*refused);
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
// there. `leftAlone`, where given, gets the lines SetReading::LeftAlone
// says; `asItStands` reads a set a save cut short as it stands, at the
// user's word.
template <class Read>
auto ReadSteadily(std::span<const std::string> files, Read&& read, std::vector<FileProblem>* leftAlone = nullptr,
                  bool asItStands = false) {
    return detail::ReadSteadily(files, files.front(), std::forward<Read>(read), leftAlone, asItStands);
}

// The same for files reached already: every round holds and reads them in
// the folders their caller reached, and none walks to them again.
template <class Read>
auto ReadSteadily(std::span<const Place> files, Read&& read, std::vector<FileProblem>* leftAlone = nullptr,
                  bool asItStands = false) {
    return detail::ReadSteadily(files, files.front().Path(), std::forward<Read>(read), leftAlone, asItStands);
}

}  // namespace platform
