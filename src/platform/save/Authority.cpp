#include "platform/save/Authority.h"

#include <algorithm>
#include <cerrno>
#include <variant>

#include <grp.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/ProgramFolder.h"
#include "platform/save/SaveTraces.h"

namespace platform::traces {

namespace {

using Tag = AccessEntry::Tag;

// What the classic mode bits give one of the three classes.
unsigned ModeBits(mode_t mode, int shift) { return static_cast<unsigned>(mode >> shift) & 7u; }

bool Grants(unsigned permissions, unsigned wanted) { return (permissions & wanted) == wanted; }

// The list of the file or folder open in `fd`; empty where its mode says
// all, or where it cannot be read (the mode then decides, as it does for a
// file system that keeps no lists).
std::vector<AccessEntry> ListOf(int fd) {
    std::vector<AccessEntry> list;
    if (Files().AccessList(fd, list) != 0) list.clear();
    return list;
}

// Whether `folder` is the program's own folder or one inside it, as the
// walk reaches both (whatever links or relative names lead there).
bool IsBesideProgram(const Folder& folder) {
    if (!folder || ProgramFolder().empty()) return false;
    const auto reached = ReachFolder(ProgramFolder());
    const Folder* program = std::get_if<Folder>(&reached);
    if (!program) return false;
    const std::string& mine = (*program)->path();
    const std::string& path = folder->path();
    return path == mine || (path.starts_with(mine) && (mine == "/" || path[mine.size()] == '/'));
}

}  // namespace

Person Person::Of(uid_t user) {
    if (user == ::geteuid()) return Me();
    Person p{user, {}};
    std::string name;
    gid_t primary = 0;
    if (!UserEntry(user, name, primary)) return p;
    int count = 64;
    p.groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(name.c_str(), primary, p.groups.data(), &count) < 0) {
        p.groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), primary, p.groups.data(), &count) < 0) count = 0;
    }
    p.groups.resize(static_cast<std::size_t>(count));
    if (p.groups.empty()) p.groups.push_back(primary);
    return p;
}

Person Person::Me() {
    Person p{::geteuid(), {::getegid()}};
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> more(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, more.data());
        if (got > 0) p.groups.insert(p.groups.end(), more.begin(), more.begin() + got);
    }
    return p;
}

bool Person::In(gid_t group) const { return std::find(groups.begin(), groups.end(), group) != groups.end(); }

bool Permits(const Person& who, const struct stat& st, std::span<const AccessEntry> list, unsigned wanted) {
    if (who.user == 0) return true;
    if (list.empty()) {
        if (who.user == st.st_uid) return Grants(ModeBits(st.st_mode, 6), wanted);
        if (who.In(st.st_gid)) return Grants(ModeBits(st.st_mode, 3), wanted);
        return Grants(ModeBits(st.st_mode, 0), wanted);
    }
    const auto entry = [&](Tag tag) {
        return std::find_if(list.begin(), list.end(), [&](const AccessEntry& e) { return e.tag == tag; });
    };
    if (who.user == st.st_uid) {
        const auto owner = entry(Tag::Owner);
        return Grants(owner != list.end() ? owner->permissions : ModeBits(st.st_mode, 6), wanted);
    }
    const auto mask = entry(Tag::Mask);
    const unsigned through = mask != list.end() ? mask->permissions : 7u;
    for (const AccessEntry& e : list)
        if (e.tag == Tag::User && e.id == who.user) return Grants(e.permissions & through, wanted);
    bool inAGroup = false;
    for (const AccessEntry& e : list) {
        const bool his = (e.tag == Tag::OwningGroup && who.In(st.st_gid)) ||
                         (e.tag == Tag::Group && who.In(static_cast<gid_t>(e.id)));
        if (!his) continue;
        if (Grants(e.permissions & through, wanted)) return true;
        inAGroup = true;
    }
    if (inAGroup) return false;
    const auto others = entry(Tag::Others);
    return Grants(others != list.end() ? others->permissions : ModeBits(st.st_mode, 0), wanted);
}

bool StickyFolderLets(mode_t folderMode, uid_t folderOwner, uid_t fileOwner, uid_t user) {
    return (folderMode & S_ISVTX) == 0 || user == 0 || user == fileOwner || user == folderOwner;
}

FileProblem OnlyItsOwnerMayReplace(const std::string& path, uid_t owner) {
    return {FileProblem::Kind::Failed, path,
            "This shared folder lets only the file's owner (" + UserName(owner) +
                ") replace it (Operation not permitted)"};
}

namespace {

// What keeps someone from changing a name himself.
struct NameBar {
    enum class By { Folder, SharedFolder } by;
    int error = EACCES;  // the folder's: the system's reason
    uid_t owner = 0;     // the shared folder's: whose the file there is
};

std::optional<NameBar> NameBarFor(const Person& who, const Place& place) {
    struct stat folder {};
    if (!place.folder || !place.folder->Status(folder)) return NameBar{NameBar::By::Folder, EACCES};
    if (!Permits(who, folder, ListOf(place.folder->fd()), kWrite | kSearch)) return NameBar{NameBar::By::Folder, EACCES};
    struct stat there {};
    if (Files().StatusAt(place.At(), place.name, there) != 0)
        return errno == ENOENT ? std::nullopt : std::optional(NameBar{NameBar::By::Folder, errno});
    if (StickyFolderLets(folder.st_mode, folder.st_uid, there.st_uid, who.user)) return std::nullopt;
    return NameBar{NameBar::By::SharedFolder, EPERM, there.st_uid};
}

FileProblem Told(const NameBar& bar, const std::string& named) {
    return bar.by == NameBar::By::SharedFolder ? OnlyItsOwnerMayReplace(named, bar.owner) : ProblemOf(named, bar.error);
}

}  // namespace

bool CouldChangeName(const Person& who, const Place& place) { return !NameBarFor(who, place); }

bool MayWrite(const Person& who, int fd) {
    struct stat st {};
    return Files().Status(fd, st) == 0 && S_ISREG(st.st_mode) && Permits(who, st, ListOf(fd), kWrite);
}

uid_t NewSetOwner(const Folder& folder) {
    struct stat st {};
    // A first start under sudo must not take the program's folder from the
    // user it belongs to.
    if (IsBesideProgram(folder))
        return ::geteuid() == 0 && folder->Status(st) && st.st_uid != 0 ? st.st_uid : ::geteuid();
    const ActingUser acting = ActingFor();
    return acting.underSudo ? acting.user : ::geteuid();
}

std::optional<Owner> NewFileOwner(const Folder& folder, uid_t owner) {
    struct stat st {};
    const bool known = folder && folder->Status(st);
    if (IsBesideProgram(folder))
        return owner != ::geteuid() && known ? std::optional(OwnerOf(st)) : std::nullopt;
    // Under sudo, his as his own run makes it, whoever's the set is: a set
    // of another user's does not get it.
    const ActingUser acting = ActingFor();
    const uid_t to = acting.underSudo ? acting.user : owner;
    if (to == ::geteuid()) return std::nullopt;
    std::string name;
    gid_t group = static_cast<gid_t>(-1);  // unknown: the one the system gave stays
    if (acting.underSudo) group = acting.group;
    else UserEntry(to, name, group);
    return Owner{to, known && (st.st_mode & S_ISGID) ? st.st_gid : group};
}

FileProblem NotMadeHis(const std::string& named, uid_t owner) {
    const std::string user = UserName(owner);
    return {FileProblem::Kind::Failed, named,
            "The set belongs to " + user + ", and this save cannot make a file new to it his; only " + user +
                " can save it while this file is missing, so nothing was changed"};
}

std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named) {
    const ActingUser acting = ActingFor();
    if (!acting.underSudo || IsBesideProgram(place.folder)) return std::nullopt;
    const Person him = Person::Of(acting.user);
    const auto bar = NameBarFor(him, place);
    // A shared folder's rule speaks for itself.
    if (bar && bar->by == NameBar::By::SharedFolder) return Told(*bar, named);
    std::optional<FileProblem> problem;
    if (bar) problem = Told(*bar, named);
    // His own run writes another user's file over in place, where he may.
    TraceFile file = bar ? TraceFile{} : OpenTrace(place);
    if (file.fd >= 0 && file.st.st_uid != acting.user && !MayWrite(him, file.fd))
        problem = FileProblem{FileProblem::Kind::Failed, named,
                              ProblemOf(named, EACCES).reason + " (the file belongs to " +
                                  UserName(file.st.st_uid) + ")"};
    file.Close();
    // Where he may not, the refusal says why the superuser keeps to it.
    if (problem)
        problem->reason += " (the program runs as the superuser for " + UserName(acting.user) +
                           ", and saves only what he could change himself)";
    return problem;
}

int LetIn(int fd, const Person& owner) {
    FileSystem& fs = Files();
    struct stat st {};
    if (fs.Status(fd, st) != 0) return errno;
    if (st.st_uid == owner.user || Permits(owner, st, ListOf(fd), kRead)) return 0;
    if (fs.LetUserIn(fd, owner.user, kRead) != 0) return errno ? errno : EIO;
    return 0;
}

FileProblem NotLetIn(const std::string& path, uid_t owner, int error) {
    FileProblem problem = ProblemOf(path, error);
    problem.reason += " (the set belongs to " + UserName(owner) +
                      ", whom this save cannot let into the files it makes here, so nothing was changed)";
    return problem;
}

}  // namespace platform::traces
