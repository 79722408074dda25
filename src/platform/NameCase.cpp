#include "platform/NameCase.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

#include "platform/FileSystem.h"

namespace platform {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

// `name` with each ASCII letter in the other case: a folder that heeds case
// takes it for another name, unless `name` has no such letter.
std::string OtherCase(std::string_view name) {
    std::string other(name);
    for (char& c : other) c = Lower(c) == c ? Upper(c) : Lower(c);
    return other;
}

// `name`, which stands in the folder, as the folder holds it. A folder that
// heeds case shows nothing at the other spelling, or shows another file (or
// a hard link) there and lists `name` itself; one that ignores case finds
// the file there too and lists it under the one spelling it holds. What the
// two looks found is not compared: a stick mounted through a driver in user
// space gives each spelling a number of its own. Where the listing shows
// neither `name` nor one other spelling of it (the file went meanwhile),
// `name` stays.
std::string HeldSpelling(const Folder& folder, const std::string& name) {
    const std::string other = OtherCase(name);
    struct stat st {};
    if (other == name || Files().StatusAt(folder->fd(), other, st) != 0) return name;
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return name;
    return MatchIgnoringCase(name, names).name;
}

// "A and B both differ from C only in case". A name of eight letters has
// 256 spellings: past a few, the message says how many more there are.
std::string ClashText(std::string_view name, const std::vector<std::string>& clashes) {
    constexpr std::size_t kNamed = 3;
    const std::size_t named = clashes.size() > kNamed ? kNamed : clashes.size();
    std::string names;
    for (std::size_t i = 0; i < named; ++i)
        names += (i == 0 ? "" : i + 1 == clashes.size() ? " and " : ", ") + clashes[i];
    if (named < clashes.size()) names += " and " + std::to_string(clashes.size() - named) + " more";
    const bool two = clashes.size() == 2;
    return names + (two ? " both" : " all") + " differ from " + std::string(name) + " only in case; rename " +
           (two ? "one" : "all but one");
}

}  // namespace

CaseMatch MatchIgnoringCase(std::string_view name, std::span<const std::string> names) {
    CaseMatch match{std::string(name), {}};
    // A name that is there is what any system finds, whatever else is there.
    if (std::ranges::find(names, name) != names.end()) return match;
    for (const std::string& other : names)
        if (SameIgnoringCase(other, name)) match.clashes.push_back(other);
    std::ranges::sort(match.clashes);
    if (match.clashes.size() == 1) match.name = match.clashes.front();
    if (match.clashes.size() < 2) match.clashes.clear();
    return match;
}

std::string NameAsHeld(const Folder& folder, const std::string& name) {
    struct stat st {};
    return Files().StatusAt(folder->fd(), name, st) == 0 ? HeldSpelling(folder, name) : name;
}

std::optional<std::string> NameIgnoringCase(const Folder& folder, const std::string& name, FileProblem& problem) {
    struct stat st {};
    if (Files().StatusAt(folder->fd(), name, st) == 0) return HeldSpelling(folder, name);
    if (errno != ENOENT) return name;
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return name;
    const CaseMatch match = MatchIgnoringCase(name, names);
    if (!match.clashes.empty()) {
        problem = {FileProblem::Kind::Failed, Place{folder, name}.Path(), ClashText(name, match.clashes)};
        return std::nullopt;
    }
    return match.name;
}

}  // namespace platform
