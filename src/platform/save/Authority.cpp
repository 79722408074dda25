#include "platform/save/Authority.h"

#include <algorithm>
#include <cerrno>
#include <variant>

#include <grp.h>
#include <unistd.h>

#include "platform/ActingUser.h"

namespace platform::traces {

namespace {

using Tag = AccessEntry::Tag;

// What the classic mode bits give one of the three classes.
unsigned ModeBits(mode_t mode, int shift) { return static_cast<unsigned>(mode >> shift) & 7u; }

bool Grants(unsigned permissions, unsigned wanted) { return (permissions & wanted) == wanted; }

}  // namespace

Person Person::Of(uid_t user) {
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

std::optional<Owner> NewFileOwner(const Folder& folder) {
    const ActingUser acting = ActingFor();
    if (!acting.underSudo) return std::nullopt;
    struct stat st {};
    const bool handsDown = folder && folder->Status(st) && (st.st_mode & S_ISGID);
    return Owner{acting.user, handsDown ? st.st_gid : acting.group};
}

std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named) {
    const ActingUser acting = ActingFor();
    if (!acting.underSudo) return std::nullopt;
    struct stat folder {};
    std::vector<AccessEntry> list;
    const bool known = place.folder && place.folder->Status(folder);
    if (known && Files().AccessList(place.folder->fd(), list) != 0) list.clear();
    if (known && Permits(Person::Of(acting.user), folder, list, kWrite | kSearch)) return std::nullopt;
    FileProblem problem = ProblemOf(named, EACCES);
    problem.reason += " (the program runs as the superuser for " + UserName(acting.user) +
                      ", and saves only where he could save himself)";
    return problem;
}

}  // namespace platform::traces
