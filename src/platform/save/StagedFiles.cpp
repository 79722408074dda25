#include "platform/save/StagedFiles.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"
#include "platform/save/CarryOut.h"
#include "platform/save/CutShort.h"
#include "platform/save/SaveMarkers.h"
#include "platform/save/SaveRecord.h"

namespace platform {

namespace {

using traces::CloseLock;

// What a refusal says where the save left the set as it was.
constexpr std::string_view kNothingChanged = "; nothing was changed";

// Why a save does not go over the set: the files `others` names are other
// users' (a file name and whose, each), told of `named`.
FileProblem NotTheUsers(const std::string& named, const std::vector<std::pair<std::string, uid_t>>& others) {
    const std::string user = traces::UserName(ActingFor().user);
    std::string what;
    if (others.size() == 1 && others.front().first == traces::NameOf(named)) {
        what = "This file is " + traces::UserName(others.front().second) + "'s";
    } else {
        std::string whose;
        for (const auto& [name, owner] : others)
            whose += (whose.empty() ? "" : ", ") + name + " is " + traces::UserName(owner) + "'s";
        what = (others.size() == 1 ? "The set holds a file of another user's (" : "The set holds files of other users (") +
               whose + ")";
    }
    return {FileProblem::Kind::SaveElsewhere, named,
            what + ", and this program writes over only " + user + "'s own files; nothing was changed"};
}

// Why the file `st` describes at `target` may not be replaced; nothing when
// it may.
std::optional<FileProblem> ReplaceProblemOf(const std::string& path, const Place& target, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return ProblemOf(path, EISDIR);
    if (!S_ISREG(st.st_mode)) return FileProblem{FileProblem::Kind::Failed, path, "Not a regular file"};
    // A file the user made read-only is refused here as its open for
    // writing would be.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return ProblemOf(path, EACCES);
    if (Files().AccessAt(target.At(), target.name, W_OK) != 0) return ProblemOf(path, errno);
    return std::nullopt;
}

// Why a file of the user's own is not replaced: a new file could not be
// given its owner or group (`made` is what it got), and the file would
// take from those its group lets in what they had. A group he is not in
// is one only the superuser could give it.
FileProblem NotKept(const std::string& path, const struct stat& st, const struct stat& made) {
    const std::string user = traces::UserName(ActingFor().user);
    const std::string what = made.st_uid != st.st_uid
                                 ? "owner (" + traces::UserName(st.st_uid) + ")"
                                 : "group (" + traces::GroupName(st.st_gid) + ", which is not one of " + user + "'s)";
    return {FileProblem::Kind::SaveElsewhere, path,
            "A new file here cannot be given this file's " + what + ", and it is not saved over; nothing was changed"};
}

// Why a save under sudo does not go on: his ids could not be taken, or the
// system does not let him write and search the folder of `place` (told as
// `named`); nothing when it does, or when the run is his own.
std::optional<FileProblem> NotHisToChange(const Place& place, const std::string& named, const AsTheUser& ids) {
    if (!ids.Acting().underSudo) return std::nullopt;
    const int error = ids.Failed() ? EPERM
                      : place.folder && Files().AccessAt(place.folder->fd(), ".", W_OK | X_OK) == 0 ? 0
                                                                                                   : errno;
    if (!error) return std::nullopt;
    FileProblem problem = ProblemOf(named, error);
    problem.reason += " (the program runs as the superuser for " + traces::UserName(ids.Acting().user) +
                      ", and saves only where he could save himself)";
    return problem;
}

// What a file the save is to stage over held when it was looked at is what
// it still holds where it is the same file, of the same length and time of
// change: only a write over it changes that.
bool Unwritten(const struct stat& now, const struct stat& seen) {
    return traces::IdentityOf(now) == traces::IdentityOf(seen) && now.st_size == seen.st_size &&
           now.st_mtim.tv_sec == seen.st_mtim.tv_sec && now.st_mtim.tv_nsec == seen.st_mtim.tv_nsec;
}

// Why a trace of the save could not be given its name: what stands there,
// whoever put it there, is named, and the set's file only as the file.
// Nothing stands there: the system's reason, said of `path`.
FileProblem TraceInTheWay(const Place& trace, const std::string& role, const std::string& path, int error) {
    if (traces::LookAt(trace) != 0) return ProblemOf(path, error);
    return {FileProblem::Kind::Failed, trace.Path(),
            traces::WhatStandsAt(trace) + " stands where the save of " + traces::NameOf(path) + " keeps " + role +
                "; nothing was changed, save again"};
}

// Why the name of `e`'s file no longer stands for the file the save checked
// when it staged it; nothing when it does.
template <class Entry>
std::optional<FileProblem> ChangedSinceStaged(const Entry& e) {
    const Place target = e.Target();
    struct stat now {};
    const int looked = traces::LookAt(target, &now);
    if (looked && looked != ENOENT) return ProblemOf(e.path, looked);
    const bool exists = !looked;
    if (exists == e.existed && (!exists || (now.st_dev == e.seen.st_dev && now.st_ino == e.seen.st_ino &&
                                            now.st_uid == e.seen.st_uid && now.st_mode == e.seen.st_mode)))
        return std::nullopt;
    const std::string what = !exists     ? "This file was removed"
                             : e.existed ? traces::WhatStandsAt(target) + " took this file's place"
                                         : traces::WhatStandsAt(target) + " was put at this name";
    return FileProblem{FileProblem::Kind::Failed, e.path, what + " while it was being saved; nothing was changed"};
}

}  // namespace

std::optional<FileProblem> ReplaceProblem(const Place& file) {
    struct stat st {};
    if (Files().StatusAt(file.At(), file.name, st) != 0) return std::nullopt;
    if (S_ISREG(st.st_mode) && !traces::UsersOwn(st, file.folder))
        return NotTheUsers(file.Path(), {{file.name, st.st_uid}});
    return ReplaceProblemOf(file.Path(), file, st);
}

StagedFiles::~StagedFiles() {
    if (!staged_.empty() || record_.Begun()) Abort(std::nullopt);
    Release();
}

bool StagedFiles::Fail(const std::string& path, int error) { return Fail(ProblemOf(path, error)); }

bool StagedFiles::Fail(FileProblem problem) {
    problem_ = std::move(problem);
    return false;
}

bool StagedFiles::Reserve(std::span<const std::string> paths) {
    problem_.reset();
    return Hold({paths.begin(), paths.end()});
}

bool StagedFiles::Reserve(std::span<const Place> places) { return Reserve(places, {}); }

bool StagedFiles::Reserve(std::span<const Place> places, std::span<const FileAtName> opened) {
    problem_.reset();
    std::vector<std::string> named;
    for (const Place& place : places) {
        folders_.Keep(place.folder);
        named.push_back(place.Path());
    }
    return Hold(named, {places.begin(), places.end()}, opened);
}

bool StagedFiles::Hold(const std::vector<std::string>& named) {
    // Records, recoveries and locks see the same file from any working
    // folder, and a set saved through a link stands beside the file the link
    // names.
    std::vector<Place> targets;
    for (const std::string& path : named) {
        auto place = folders_.File(path);
        if (auto* refused = std::get_if<FileProblem>(&place)) return Fail(std::move(*refused));
        targets.push_back(std::get<Place>(place));
    }
    return Hold(named, targets);
}

bool StagedFiles::Hold(const std::vector<std::string>& named, const std::vector<Place>& targets,
                       std::span<const FileAtName> opened) {
    const AsTheUser ids;
    for (std::size_t i = 0; i < named.size(); ++i)
        if (auto notHis = NotHisToChange(targets[i], named[i], ids)) return Fail(std::move(*notHis));
    auto problem = RecoverSavesOf(targets, locks_, folders_, LockDeadline());
    if (problem) {
        for (std::size_t i = 0; i < named.size(); ++i)
            if (problem->path == targets[i].Path()) problem->path = named[i];
        return Fail(std::move(*problem));
    }
    // What the saves cut short left is what the set holds now: one look at
    // each file, which reads it whole once (for the record) and as far as
    // the set's opening read it.
    const std::size_t first = reserved_.size();
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::optional<FileAtName> at = i < opened.size() ? std::optional(opened[i]) : std::nullopt;
        reserved_.push_back({named[i], targets[i], at, FileAt(targets[i], at ? at->head.size() : 0, true)});
        if (const int error = reserved_.back().found.error) return Fail(named[i], error);
    }
    if (named_.empty() && !named.empty()) named_ = named.front();
    if (!OnlyTheUsersOwn(first)) return false;
    // The set's opening must have read just what stands now, before a byte
    // is written.
    for (std::size_t i = first; i < reserved_.size(); ++i) {
        const Reserved& r = reserved_[i];
        if (r.opened)
            if (auto changed = ChangedSinceOpened(r.place, r.named, *r.opened, r.found)) return Fail(std::move(*changed));
    }
    return true;
}

bool StagedFiles::OnlyTheUsersOwn(std::size_t first) {
    std::vector<std::pair<std::string, uid_t>> others;
    // Whether a folder keeps owners is asked once, and only of a folder
    // where a file shows another owner.
    std::map<const OpenFolder*, bool> keepsOwners;
    for (std::size_t i = first; i < reserved_.size(); ++i) {
        const Reserved& r = reserved_[i];
        if (r.found.stood == FileAtName::Stood::Nothing || !S_ISREG(r.found.st.st_mode)) continue;
        if (r.found.st.st_uid == ActingFor().user) continue;
        const auto known = keepsOwners.find(r.place.folder.get());
        const bool keeps = known != keepsOwners.end() ? known->second : traces::KeepsOwners(r.place.folder);
        keepsOwners.emplace(r.place.folder.get(), keeps);
        if (keeps) others.emplace_back(r.place.name, r.found.st.st_uid);
    }
    if (others.empty()) return true;
    return Fail(NotTheUsers(named_, others));
}

bool StagedFiles::Stage(const std::string& path, std::span<const uint8_t> data) { return StageFile(path, data, false); }

bool StagedFiles::StageHead(const std::string& path, std::span<const uint8_t> head) { return StageFile(path, head, true); }

bool StagedFiles::StageFile(const std::string& path, std::span<const uint8_t> data, bool keepRest) {
    problem_.reset();
    const auto reserved = [&] {
        return std::find_if(reserved_.begin(), reserved_.end(), [&](const Reserved& r) { return r.named == path; });
    };
    if (reserved() == reserved_.end() && !Hold({path})) return false;
    const Place target = reserved()->place;
    // The walk to the user's state folder is the superuser's under sudo,
    // what the save makes there his.
    std::optional<std::variant<Folder, FileProblem>> state;
    if (!record_.Begun()) state = traces::ReachState(true);
    const AsTheUser ids;
    if (ids.Failed()) return Fail(*NotHisToChange(target, path, ids));
    if (state) record_.Begin(*state, target.folder);
    Entry e;
    e.path = path;
    e.folder = target.folder;
    e.target = target.Path();
    traces::Contents contents{data};
    // What is staged over is what the look found that judged it: from here
    // on, a change at the name is caught as one since it was staged.
    e.existed = reserved()->found.stood != FileAtName::Stood::Nothing;
    e.seen = reserved()->found.st;
    e.seenHolds = reserved()->found.whole;
    if (auto changed = ChangedSinceStaged(e)) return Abort(std::move(changed));
    traces::TraceFile like;
    if (e.existed) {
        if (auto p = ReplaceProblemOf(path, target, e.seen)) return Abort(std::move(p));
        like = traces::OpenTrace(target);
        if (like.fd < 0 || traces::IdentityOf(like.st) != traces::IdentityOf(e.seen)) {
            const int error = like.fd < 0 ? like.error : EIO;
            like.Close();
            return Abort(ChangedSinceStaged(e).value_or(ProblemOf(path, error)));
        }
        // The new file keeps everything of the old one's that lets its
        // users in: of a file the set's opening read, or one with no other
        // name. A second name is how another user who may only add names
        // puts a file of the user's that he may write at a name of the set.
        const auto& opened = reserved()->opened;
        if ((opened && opened->stood == FileAtName::Stood::File) || like.OneName()) {
            contents.mode = e.seen.st_mode & 07777;
            e.group = e.seen.st_gid;
            contents.attributes = true;
            contents.like = like.fd;
        }
        if (keepRest) contents.restOf = like.fd;
    }
    contents.group = e.group;
    traces::Fingerprint fresh;
    contents.fingerprint = &fresh;
    // The record names the temporary file before anything goes in.
    bool made = false;
    contents.made = [&](const Place& temp, int fd) {
        e.temp = temp.name;
        e.tempFile = traces::IdentityOfOpen(fd);
        bool written = false;
        e.index = record_.Staged(target, temp, fd, written);
        return made = true, written;
    };
    const auto temp = traces::WriteLocked(target.folder, contents, e.tempLock, path, problem_);
    like.Close();
    if (!temp) {
        // A temporary file that could not be removed goes with the rest, or
        // stays in the record.
        if (made) staged_.push_back(std::move(e));
        return Abort(std::nullopt);
    }
    e.fresh = fresh;
    record_.Wrote(e.index, fresh);
    e.wrote.assign(data.begin(), data.end());
    struct stat madeAs {};
    const bool madeKnown = Files().Status(e.tempLock, madeAs) == 0;
    e.mode = contents.mode.value_or(madeKnown ? madeAs.st_mode & 07777 : 0600);
    const bool kept = !e.group || !madeKnown || (madeAs.st_uid == e.seen.st_uid && madeAs.st_gid == e.seen.st_gid);
    staged_.push_back(std::move(e));
    if (!kept) return Abort(NotKept(path, staged_.back().seen, madeAs));
    return true;
}

bool StagedFiles::Abort(std::optional<FileProblem> problem) {
    if (problem) problem_ = std::move(problem);
    // The same roll-back a recovery runs: what it cannot do now, the record
    // keeps for the next one.
    const std::vector<traces::RecordedFile> files = Recorded();
    bool changed = false;
    const auto left = files.empty() ? std::nullopt
                      : replacing_  ? traces::RollBack(files, traces::ThisWriter(), changed)
                                    : traces::RemoveMade(files, traces::ThisWriter());
    if (left) record_.Leave();
    else record_.End();
    if (problem_ && (left || renamed_)) Told(*problem_, left);
    Release();
    return false;
}

void StagedFiles::Told(FileProblem& problem, const std::optional<FileProblem>& left) const {
    // That nothing was changed is said only where no file of the set was
    // replaced and what the save made beside it is gone.
    std::string& reason = problem.reason;
    reason.erase(std::min(reason.size(), reason.find(kNothingChanged)));
    if (!left) {
        reason += "; the set was put back as it was";
        return;
    }
    std::vector<std::string> in, out;
    for (std::size_t i = 0; i < staged_.size(); ++i)
        (i < renamed_ ? in : out).push_back(traces::NameOf(staged_[i].path));
    const std::string did =
        in.empty() ? "No file of the set was replaced, but what the save wrote beside it could not all be removed"
                   : "The save had replaced " + traces::Joined(in) +
                         (out.empty() ? " when it stopped, though that may not have reached the disk,"
                                      : " and not " + traces::Joined(out) + " when it stopped,") +
                         " and could not put " + (in.size() == 1 ? "it" : "them") + " back";
    reason += ". " + did + " (" + left->Text() +
              "). The set was not saved; opening it again once it can be reached finishes the save";
}

bool StagedFiles::PlaceMarkers() {
    // In the one order every save takes them, so two saves of one set that
    // cannot hold its folders do not each wait for the other's.
    std::vector<std::pair<std::pair<traces::Identity, std::string>, Entry*>> order;
    for (Entry& e : staged_) order.push_back({{traces::IdentityOf(e.folder), e.Target().name}, &e});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto deadline = LockDeadline();
    for (const auto& [key, e] : order) {
        HeldMarker m{e->Marker(), e->Target(), -1};
        if (auto p = traces::PlaceMarker(e->Target(), e->mode, e->group, m.lock, deadline, named_))
            return Fail(std::move(*p));
        e->markerFile = traces::IdentityOfOpen(m.lock);
        markers_.push_back(std::move(m));
    }
    return true;
}

bool StagedFiles::FillMarkers() {
    const traces::Writer writer = traces::ThisWriter();
    for (const HeldMarker& m : markers_)
        if (const int error = traces::FillMarker(m.lock, m.target, writer)) return Fail(m.place.Path(), error);
    return true;
}

std::vector<traces::RecordedFile> StagedFiles::Recorded() const {
    std::vector<traces::RecordedFile> files;
    for (const Entry& e : staged_) files.push_back(e);
    return files;
}

bool StagedFiles::StillAsStaged() {
    for (Entry& e : staged_) {
        if (auto changed = ChangedSinceStaged(e)) return Fail(std::move(*changed));
        e.hadOld = e.existed;
        if (!e.hadOld) continue;
        if (auto p = ReplaceProblemOf(e.path, e.Target(), e.seen)) return Fail(std::move(*p));
        // What the old file holds is what its look read, where nothing was
        // written to it since: the very file checked, opened.
        traces::TraceFile old = traces::OpenTrace(e.Target());
        const bool same = old.fd >= 0 && Unwritten(old.st, e.seen);
        if (same) e.oldFile = e.backupFile = traces::IdentityOfOpen(old.fd);
        const int error = old.fd < 0 ? old.error : 0;
        old.Close();
        if (!same && error) return Fail(ChangedSinceStaged(e).value_or(ProblemOf(e.path, error)));
        if (!same)
            return Fail({FileProblem::Kind::Failed, e.path, "This file was written while it was being saved; nothing was changed"});
        e.old = e.seenHolds;
        if (!e.old) return Fail(e.path, EIO);
    }
    return true;
}

bool StagedFiles::KeepOldFiles() {
    // Every old file gets a second name (or a copy) before any new one goes
    // in, so each name of the set always holds a whole file.
    for (Entry& e : staged_) {
        if (!e.hadOld) continue;
        const auto made = [&](const Place& copy, int fd) {
            e.copy = copy.name;
            e.backupFile = traces::IdentityOfOpen(fd);
            return record_.Copying(e.index, copy, fd);
        };
        if (auto p = traces::KeepOld(e.Target(), e.Backup(), e.path, made))
            return Fail(traces::LookAt(e.Backup()) == 0 ? TraceInTheWay(e.Backup(), "the old file", e.path, EEXIST)
                                                   : std::move(*p));
    }
    return true;
}

bool StagedFiles::CommitOne(Entry& e) {
    if (auto changed = ChangedSinceStaged(e)) return Abort(std::move(changed));
    // Renaming over the old file replaces it at one instant.
    const Place temp = e.Temp(), target = e.Target();
    if (Files().RenameAt(temp.At(), temp.name, target.At(), target.name) != 0) {
        const int error = errno;
        return Abort(ChangedSinceStaged(e).value_or(ProblemOf(e.path, error)));
    }
    // Without a backup nothing can be put back: the record stays for what
    // a stick that lost the rename still holds.
    if (auto unsynced = traces::SyncFolders(Recorded())) {
        problem_ = {FileProblem::Kind::Failed, e.path,
                    unsynced->reason + "; the new contents replaced it, but may not have reached the disk"};
        Release();
        return false;
    }
    record_.End();
    KeepWritten();
    Release();
    return true;
}

void StagedFiles::KeepWritten() {
    written_.clear();
    for (const Reserved& r : reserved_) {
        const auto staged =
            std::find_if(staged_.begin(), staged_.end(), [&](const Entry& e) { return e.path == r.named; });
        if (staged == staged_.end()) {
            written_.push_back(r.found);
            continue;
        }
        // Only the file the save put at the name, the temporary file renamed
        // there, is what it wrote; what it holds is what was written.
        written_.push_back(WrittenAt(r.place, staged->tempLock, staged->wrote));
    }
}

bool StagedFiles::Commit() {
    problem_.reset();
    const AsTheUser ids;
    if (ids.Failed() && !staged_.empty()) return Abort(NotHisToChange(staged_.front().Target(), named_, ids));
    written_.clear();
    if (staged_.empty()) return true;
    if (staged_.size() == 1) return CommitOne(staged_.front());
    FileSystem& fs = Files();
    // The markers are made empty first: a save killed before its record
    // names them changed nothing, and an empty marker says so.
    if (!PlaceMarkers()) return Abort(std::nullopt);
    // The record names only what was checked: every file is still the one
    // staged over, and what it holds is known.
    if (!StillAsStaged()) return Abort(std::nullopt);
    for (Entry& e : staged_) e.backup = traces::NewName(e.folder, traces::Kind::Backup).name;
    // What may finish the save, should it be cut short from here on, is its
    // record in the user's own state folder, whole and on the disk before
    // the markers say anything and before any file of the set changes.
    std::vector<std::pair<std::size_t, traces::RecordedFile>> files;
    for (const Entry& e : staged_) files.emplace_back(e.index, e);
    if (!record_.Replacing(files)) return Abort(ProblemOf(named_, EIO));
    replacing_ = true;
    if (record_.Unkept()) traces::NoteUnkeptState(*record_.Unkept());
    // The markers say something only once the old files are kept, just
    // before the first file of the set changes: where the record is lost, a
    // save killed before that is told by its empty markers to have changed
    // nothing, however long keeping a copy took.
    if (!KeepOldFiles() || !FillMarkers()) return Abort(std::nullopt);
    // A sync that failed leaves the renames before it, or after it, perhaps
    // off the disk: the save did not happen as far as anyone can tell.
    if (auto unsynced = traces::SyncFolders(Recorded())) return Abort(std::move(unsynced));

    for (Entry& e : staged_) {
        const Place temp = e.Temp(), target = e.Target();
        if (fs.RenameAt(temp.At(), temp.name, target.At(), target.name) != 0) {
            const int error = errno;
            return Abort(ChangedSinceStaged(e).value_or(ProblemOf(e.path, error)));
        }
        ++renamed_;
    }
    if (auto unsynced = traces::SyncFolders(Recorded())) return Abort(std::move(unsynced));

    // The commit point: from here on an interrupted save is finished, not
    // undone.
    if (!record_.Commit()) return Abort(ProblemOf(named_, EIO));

    // Every new file is in place and on the disk. What cannot be removed
    // now stays, with the record, for a later save or load to remove.
    if (traces::RemoveMade(Recorded(), traces::ThisWriter())) record_.Leave();
    else record_.End();
    KeepWritten();
    Release();
    return true;
}

void StagedFiles::Release() {
    record_.Leave();
    for (Entry& e : staged_) CloseLock(e.tempLock);
    for (HeldMarker& m : markers_) CloseLock(m.lock);
    markers_.clear();
    staged_.clear();
    replacing_ = false;
    renamed_ = 0;
    reserved_.clear();
    named_.clear();
    locks_.ReleaseAll();
}

}  // namespace platform
