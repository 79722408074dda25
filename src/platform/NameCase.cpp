#include "platform/NameCase.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

#include "platform/FileSystem.h"

namespace platform {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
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

std::optional<std::string> NameIgnoringCase(const Folder& folder, const std::string& name, FileProblem& problem) {
    struct stat st {};
    if (Files().StatusAt(folder->fd(), name, st) == 0 || errno != ENOENT) return name;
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
