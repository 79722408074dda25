#include "platform/save/CarryOut.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <initializer_list>
#include <map>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/save/CutShort.h"
#include "platform/SafeFile.h"
#include "platform/save/SaveMarkers.h"

namespace platform::traces {

namespace {

// Whether each folder's files are known by name, asked of a folder only
// once a file there is not the one the record names but may hold what it
// recorded.
class Recognition {
public:
    bool ByName(const Folder& folder) {
        const auto known = byName_.find(folder.get());
        if (known != byName_.end()) return known->second;
        return byName_.emplace(folder.get(), KnownByName(folder)).first->second;
    }

private:
    std::map<const OpenFolder*, bool> byName_;
};

// What a file must be to count as one the record names.
enum class Match {
    Identity,       // the very file, whatever it holds now
    IdentityBytes,  // the very file, holding what the record says (a file put into the set, or judged as its)
    // The very file; where the file system does not say when a file was
    // made, holding what the record says too: a backup the save kept, to go.
    Kept,
    // The same; and where files are known by name and the record does not
    // know what it holds (a temporary file its save was writing), the file
    // at its name: a temporary file the save made, to go.
    Made,
};

// What stands at a name the record gave a file.
struct Look {
    TraceFile file;      // open where it is the file the record names there
    int unreadable = 0;  // where a file of the user's stands there that cannot be looked into: why
};

// Whether the open file holds `bytes`; nothing where it cannot be read.
std::optional<bool> HoldsNow(const TraceFile& file, const Fingerprint& bytes) {
    if (static_cast<uint64_t>(file.st.st_size) != bytes.size) return false;
    if (::lseek(file.fd, 0, SEEK_SET) != 0) return std::nullopt;
    const auto now = FingerprintOfOpen(file.fd, bytes.size);
    if (!now) return std::nullopt;
    return *now == bytes;
}

// The file at `place` where it is the one the record names there: the
// user's own, the file `identity` names (holding `bytes` too, where the
// match asks and the record knows them), or, where the folder's files are
// known by name, one that holds `bytes`.
Look Recorded(const Place& place, const Identity& identity, const std::optional<Fingerprint>& bytes,
              Recognition& recognition, Match match = Match::Identity) {
    Look look{OpenTrace(place)};
    TraceFile& file = look.file;
    if (file.fd < 0) {
        look.unreadable = Unopened(file, place);
        return look;
    }
    const bool his = UsersOwn(file.st, file.folder);
    const Identity now = IdentityOfOpen(file.fd);
    const bool same = his && SameFile(identity, now);
    if (now.unknown) look.unreadable = EIO;
    std::optional<bool> holds = false;
    // The same number may be given to a new file once the old one is gone:
    // what goes into the set must also hold what the record says.
    const bool bytesTell =
        match == Match::IdentityBytes || ((match == Match::Made || match == Match::Kept) && identity.born < 0);
    if (same && bytesTell && bytes) holds = HoldsNow(file, *bytes);
    else if (his && !same && bytes && static_cast<uint64_t>(file.st.st_size) == bytes->size &&
             recognition.ByName(place.folder))
        holds = HoldsNow(file, *bytes);
    if (!holds) look.unreadable = EIO;
    const bool byNameAlone = his && !same && !bytes && match == Match::Made && recognition.ByName(place.folder);
    const bool counts = same ? (!bytesTell || !bytes || holds.value_or(false)) : holds.value_or(false) || byNameAlone;
    if (!counts || look.unreadable) file.Close();
    return look;
}

// Whether the record's file stands at `place`, or may (it cannot be looked
// into).
bool Stands(const Place& place, const Identity& identity, const std::optional<Fingerprint>& bytes,
            Recognition& recognition, Match match = Match::Identity) {
    Look look = Recorded(place, identity, bytes, recognition, match);
    const bool stands = look.file.fd >= 0 || look.unreadable;
    look.file.Close();
    return stands;
}

Fingerprint MarkerBytes(const RecordedFile& f, const Writer& writer) {
    return FingerprintOfBytes(EncodeMarker(f.target, writer));
}

// What stands at a file's name, as the record tells it.
enum class Holding { Nothing, Old, Fresh, Same, Other, Unknown };

Holding HoldingAt(const RecordedFile& f, Recognition& recognition, TraceFile* open = nullptr, int* why = nullptr) {
    const Place target = f.Target();
    Look fresh = Recorded(target, f.tempFile, f.fresh, recognition, Match::IdentityBytes);
    Look old = fresh.file.fd < 0 && !fresh.unreadable && f.hadOld
                   ? Recorded(target, f.oldFile, f.old, recognition, Match::IdentityBytes)
                   : Look{};
    // A copy the save kept of the old file holds the old contents once a
    // recovery put it back.
    if (old.file.fd < 0 && !old.unreadable && f.hadOld && !f.copy.empty())
        old = Recorded(target, f.backupFile, f.old, recognition, Match::IdentityBytes);
    // A file whose old and new bytes are the same holds both: the set is
    // whole either way there.
    Holding holds = Holding::Other;
    int unreadable = fresh.unreadable ? fresh.unreadable : old.unreadable;
    if (!unreadable && fresh.file.fd < 0 && old.file.fd < 0) {
        unreadable = LookAt(target);
        if (unreadable == ENOENT) unreadable = 0, holds = Holding::Nothing;
    }
    if (unreadable) holds = Holding::Unknown;
    else if (fresh.file.fd >= 0 || old.file.fd >= 0)
        holds = f.old == f.fresh ? Holding::Same : fresh.file.fd >= 0 ? Holding::Fresh : Holding::Old;
    if (why) *why = unreadable;
    // The file looked at is handed on open, or closed.
    TraceFile& looked = fresh.file.fd >= 0 ? fresh.file : old.file;
    if (open && looked.fd >= 0) {
        *open = looked;
        looked.fd = -1;
    }
    fresh.file.Close();
    old.file.Close();
    return holds;
}

// A change that makes one name of a set hold a file the save made or kept:
// the file open in `from` renamed over it from `source` (the old file's
// backup put back, or the new one put in), or, with none open, the new file
// removed.
struct Change {
    const RecordedFile* file;
    Place source;
    TraceFile from;
    TraceFile now;  // the file at the name that goes
};

void Close(std::vector<Change>& changes) {
    for (Change& c : changes) {
        c.from.Close();
        c.now.Close();
    }
}

int Remove(const Place& place) { return Files().UnlinkAt(place.At(), place.name) == 0 || errno == ENOENT ? 0 : errno; }

// Why the record could not be carried out, said of the file `path`.
FileProblem Stopped(const std::string& path, int error) { return ProblemOf(path, error); }
FileProblem Stopped(const std::string& path, const std::string& why) {
    return {FileProblem::Kind::Failed, path, why};
}

// Makes `changes`, the last first, as the save made its changes the other
// way round, and syncs them; `changed` tells whether a name of the set
// changed. Whoever may rename files in the folder could have swapped
// another file in since the look: then it is not the file the record names.
std::optional<FileProblem> Make(std::vector<Change>& changes, std::span<const RecordedFile> files, bool& changed) {
    FileSystem& fs = Files();
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const Place target = it->file->Target();
        const int left = it->now.fd >= 0 ? LeftAt(it->now, target) : 0;
        if (left) {
            Close(changes);
            return left == ENOENT ? Stopped(it->file->target, "it was replaced while the set was put right")
                                  : Stopped(it->file->target, left);
        }
        // Where no file stands, none that comes meanwhile is replaced.
        const unsigned flags = it->now.fd < 0 ? RENAME_NOREPLACE : 0;
        const Place& source = it->source;
        int done = it->from.fd >= 0 ? fs.RenameAt(source.At(), source.name, target.At(), target.name, flags)
                                    : fs.UnlinkAt(target.At(), target.name);
        if (done != 0 && flags && errno == EINVAL)
            done = fs.RenameAt(source.At(), source.name, target.At(), target.name);
        if (done != 0) {
            const int error = errno;
            Close(changes);
            return Stopped(it->file->target, error);
        }
        changed = true;
    }
    Close(changes);
    // Nothing the save left beside the set goes before the changes are on
    // the disk.
    return SyncFolders(files);
}

// Removes what the save made beside its files, each where it is still the
// file the record names: its temporary files, then its backups, then its
// markers, and makes that last. What cannot be looked into stays, and the
// record with it.
std::optional<FileProblem> RemoveItsFiles(std::span<const RecordedFile> files, const Writer& writer,
                                          Recognition& recognition) {
    const auto remove = [&](const Place& place, const Identity& identity, const std::optional<Fingerprint>& bytes,
                            Match match = Match::Identity) -> std::optional<FileProblem> {
        Look found = Recorded(place, identity, bytes, recognition, match);
        const int left = found.file.fd >= 0 ? LeftAt(found.file, place) : ENOENT;
        const int error = found.unreadable ? found.unreadable : left == 0 ? Remove(place) : left == ENOENT ? 0 : left;
        found.file.Close();
        if (!error) return std::nullopt;
        return Stopped(place.Path(), error);
    };
    // A file that holds other bytes than the record says its own did is
    // none of its own, whatever its number: a number goes to a new file once
    // the old one is gone. A copy the save was making is its own half made.
    for (const RecordedFile& f : files) {
        if (auto p = remove(f.Temp(), f.tempFile, f.fresh, Match::Made)) return p;
        if (!f.copy.empty())
            if (auto p = remove(f.Copy(), f.backupFile, f.old, Match::Identity)) return p;
    }
    for (const RecordedFile& f : files)
        if (f.hadOld && !f.backup.empty())
            if (auto p = remove(f.Backup(), f.backupFile, f.old, Match::Kept)) return p;
    // A marker named before it was written may still be empty; one the save
    // never placed is none of its own.
    for (const RecordedFile& f : files)
        if (!f.markerFile.unknown)
            if (auto p = remove(f.Marker(), f.markerFile, MarkerBytes(f, writer), Match::Identity)) return p;
    return SyncFolders(files);
}

// Whether every file of the record was reached, so that it may be carried
// out; else why not.
std::optional<FileProblem> Unreached(std::span<const RecordedFile> files) {
    for (const RecordedFile& f : files)
        if (!f.folder) return Stopped(f.target, "it stands in another folder; opening it finishes the save");
    return std::nullopt;
}

}  // namespace

std::optional<FileProblem> SyncFolders(std::span<const RecordedFile> files) {
    std::map<std::string, Folder> folders;
    for (const RecordedFile& f : files)
        if (f.folder) folders.emplace(f.folder->path(), f.folder);
    for (const auto& [path, folder] : folders)
        if (const int error = SyncFolder(folder)) return ProblemOf(path, error);
    return std::nullopt;
}

bool ItsFilesStand(std::span<const RecordedFile> files, const Writer& writer) {
    Recognition recognition;
    return std::any_of(files.begin(), files.end(), [&](const RecordedFile& f) {
        // Where it cannot be looked at, it may stand.
        if (!f.folder) return true;
        return Stands(f.Temp(), f.tempFile, f.fresh, recognition, Match::Made) ||
               (f.hadOld && Stands(f.Backup(), f.backupFile, f.old, recognition)) ||
               (!f.copy.empty() && Stands(f.Copy(), f.backupFile, f.old, recognition)) ||
               Stands(f.Marker(), f.markerFile, MarkerBytes(f, writer), recognition);
    });
}

std::optional<FileProblem> RollBack(std::span<const RecordedFile> files, const Writer& writer, bool& changed) {
    if (auto unreached = Unreached(files)) return unreached;
    Recognition recognition;
    std::vector<Change> changes;
    const auto stop = [&](FileProblem why) {
        Close(changes);
        return why;
    };
    // A set that holds the save's files at some names and other files at
    // others is not what that save left, nor what it found: putting some
    // back and removing the backups of the others would lose their old
    // contents. Where every name holds another file, the set was saved anew
    // since, and only the save's own files are left to go.
    std::vector<Holding> holdings;
    for (const RecordedFile& f : files) holdings.push_back(HoldingAt(f, recognition));
    const auto any = [&](std::initializer_list<Holding> kinds) {
        return std::any_of(holdings.begin(), holdings.end(), [&](Holding h) {
            return std::find(kinds.begin(), kinds.end(), h) != kinds.end();
        });
    };
    if (any({Holding::Fresh, Holding::Old, Holding::Same}) && any({Holding::Other}))
        for (std::size_t i = 0; i < files.size(); ++i)
            if (holdings[i] == Holding::Other)
                return stop({FileProblem::Kind::Missing, files[i].target,
                             "it holds neither what that save found nor what it left"});
    for (const RecordedFile& f : files) {
        TraceFile now;
        int unreadable = 0;
        const Holding holds = HoldingAt(f, recognition, &now, &unreadable);
        // A name that cannot be looked into may hold the new file: nothing
        // changes until it can.
        if (holds == Holding::Unknown) return stop(Stopped(f.target, unreadable));
        if ((holds != Holding::Fresh && holds != Holding::Nothing) || (holds == Holding::Nothing && !f.hadOld)) {
            now.Close();
            continue;
        }
        Look backup = f.hadOld ? Recorded(f.Backup(), f.backupFile, f.old, recognition, Match::IdentityBytes) : Look{};
        if (backup.unreadable) {
            now.Close();
            return stop(Stopped(f.Backup().Path(), backup.unreadable));
        }
        // A file the user removed since stays removed where nothing of its
        // own is there to put back.
        if (holds == Holding::Nothing && backup.file.fd < 0) continue;
        if (f.hadOld && backup.file.fd < 0) {
            now.Close();
            return stop({FileProblem::Kind::Missing, f.target, "its old contents are missing"});
        }
        changes.push_back({&f, f.Backup(), std::move(backup.file), std::move(now)});
    }
    if (auto problem = Make(changes, files, changed)) return problem;
    return RemoveItsFiles(files, writer, recognition);
}

std::optional<FileProblem> RemoveMade(std::span<const RecordedFile> files, const Writer& writer) {
    if (auto unreached = Unreached(files)) return unreached;
    Recognition recognition;
    return RemoveItsFiles(files, writer, recognition);
}

bool LeftWhole(std::span<const RecordedFile> files, bool committed) {
    Recognition recognition;
    bool ours = false, others = false;
    for (const RecordedFile& f : files) {
        if (!f.folder) return false;
        const Holding holds = HoldingAt(f, recognition);
        if (holds == Holding::Unknown || holds == (committed ? Holding::Old : Holding::Fresh)) return false;
        if (!committed && holds == Holding::Nothing && f.hadOld &&
            Stands(f.Backup(), f.backupFile, f.old, recognition, Match::IdentityBytes))
            return false;
        ours = ours || holds == Holding::Old || holds == Holding::Same;
        others = others || holds == Holding::Other;
    }
    return committed || !(ours && others);
}

std::optional<FileProblem> RollForward(std::span<const RecordedFile> files, const Writer& writer, bool& changed) {
    if (auto unreached = Unreached(files)) return unreached;
    Recognition recognition;
    // A name that holds the old file, or none, gets the save's temporary
    // file, standing at its name holding the new contents. Where one cannot,
    // nothing changes: what the save left stays, with the record.
    std::vector<Change> changes;
    for (const RecordedFile& f : files) {
        TraceFile now;
        int unreadable = 0;
        const Holding holds = HoldingAt(f, recognition, &now, &unreadable);
        if (holds == Holding::Fresh || holds == Holding::Same) {
            now.Close();
            continue;
        }
        Look temp = holds == Holding::Old || holds == Holding::Nothing
                        ? Recorded(f.Temp(), f.tempFile, f.fresh, recognition, Match::IdentityBytes)
                        : Look{};
        changes.push_back({&f, f.Temp(), std::move(temp.file), std::move(now)});
        if (changes.back().from.fd >= 0) continue;
        Close(changes);
        if (unreadable || temp.unreadable) return Stopped(f.target, unreadable ? unreadable : temp.unreadable);
        return Stopped(f.target, holds == Holding::Other ? "it holds neither what that save found nor what it left"
                                                         : "its new contents are missing");
    }
    if (auto problem = Make(changes, files, changed)) return problem;
    return RemoveItsFiles(files, writer, recognition);
}

std::string WhatStands(std::span<const RecordedFile> files) {
    Recognition recognition;
    // "a.fre holds that save's new contents; a.ted and a.dat hold their old contents".
    enum Told { New, Old, Same, Lost, None, Neither, Unread, Missing, Kinds };
    std::array<std::vector<std::string>, Kinds> told;
    for (const RecordedFile& f : files) {
        if (!f.folder) continue;
        const Holding holds = HoldingAt(f, recognition);
        told[holds == Holding::Fresh     ? New
             : holds == Holding::Old     ? Old
             : holds == Holding::Same    ? Same
             : holds == Holding::Other   ? Neither
             : holds == Holding::Unknown ? Unread
             : f.hadOld                  ? Lost
                                         : None]
            .push_back(NameOf(f.target));
        if (f.hadOld && holds != Holding::Old && holds != Holding::Same && holds != Holding::Unknown &&
            !Stands(f.Backup(), f.backupFile, f.old, recognition, Match::IdentityBytes))
            told[Missing].push_back(NameOf(f.target));
    }
    std::string out;
    for (int kind = New; kind < Kinds; ++kind) {
        const std::vector<std::string>& names = told[static_cast<std::size_t>(kind)];
        if (names.empty()) continue;
        const bool one = names.size() == 1;
        const std::string holds = one ? "holds " : "hold ", its = one ? "its " : "their ", has = one ? "has " : "have ";
        const std::string what = kind == New       ? holds + "that save's new contents"
                                 : kind == Old     ? holds + its + "old contents"
                                 : kind == Same    ? holds + its + "old contents, which that save left as they were"
                                 : kind == Lost    ? has + "no file, where that save found one"
                                 : kind == None    ? has + "no file, as before that save"
                                 : kind == Neither ? holds + "neither what that save found nor what it left"
                                 : kind == Unread  ? "cannot be read"
                                                   : "";
        out += (out.empty() ? "" : "; ") +
               (kind == Missing ? "the old contents of " + Joined(names) + " are missing" : Joined(names) + " " + what);
    }
    return out;
}

}  // namespace platform::traces
