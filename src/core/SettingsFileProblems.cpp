#include "core/SettingsFileProblems.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/OpenFolder.h"
#include "platform/Prompts.h"
#include "platform/save/Ownership.h"

namespace {

struct NotStored {
    std::string what;
    std::string path;
    // Nothing for a file start-up did not write: it counts only where its
    // folder refuses.
    std::optional<platform::FileProblem> problem;
};

std::set<std::string, std::less<>>& SaidFiles() {
    static std::set<std::string, std::less<>> said;
    return said;
}

// The folders the user was told he may not write.
std::set<std::string, std::less<>>& SaidFolders() {
    static std::set<std::string, std::less<>> said;
    return said;
}

std::optional<std::vector<NotStored>>& Gathered() {
    static std::optional<std::vector<NotStored>> gathered;
    return gathered;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why this user may not make or replace files in `folder`, as said after its
// name (" (it belongs to root)"), or nothing when he may: a write that fails
// there fails for a reason of its own file.
std::optional<std::string> FolderRefusal(const std::string& folder) {
    const auto reached = platform::ReachFolder(folder);
    const auto* open = std::get_if<platform::Folder>(&reached);
    if (!open) return std::nullopt;
    if (platform::Files().AccessAt((*open)->fd(), ".", W_OK) == 0) return std::nullopt;
    const int error = errno;
    struct stat st {};
    if ((*open)->Status(st) && st.st_uid != ::geteuid())
        return " (it belongs to " + platform::traces::UserName(st.st_uid) + ")";
    // Permission refused to the folder's own owner says nothing a user
    // needs; a read-only file system does.
    if (error == EACCES) return "";
    return " (" + std::error_code(error, std::generic_category()).message() + ")";
}

bool Inside(const std::string& folder, const std::string& other) {
    return folder.size() > other.size() && folder.compare(0, other.size(), other) == 0 &&
           (other == "/" || folder[other.size()] == '/');
}

std::string Lowered(std::string what) {
    if (!what.empty() && what.front() >= 'A' && what.front() <= 'Z')
        what.front() = static_cast<char>(what.front() - 'A' + 'a');
    return what;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// Whether the user heard already that `folder` refuses him: it, or a folder
// it lies in, was said, and it refuses him still. A file there fails for
// that reason whatever the system gave; once the folder may be written, a
// file that fails fails for a reason of its own.
bool FolderSaid(const std::string& folder) {
    const auto& said = SaidFolders();
    return std::any_of(said.begin(), said.end(),
                       [&](const std::string& f) { return f == folder || Inside(folder, f); }) &&
           FolderRefusal(folder);
}

// The one message of what was gathered; the folders it says refuse the user
// are added to `said`.
std::string GatheredText(std::vector<NotStored> gathered, std::vector<std::string>& said) {
    std::sort(gathered.begin(), gathered.end(), [](const NotStored& a, const NotStored& b) { return a.path < b.path; });
    std::vector<std::string> kept;                          // what an unwritable folder keeps from being stored
    std::vector<std::pair<std::string, std::string>> refused;  // each such folder, and why
    std::vector<std::string> own;                           // files that failed for a reason of their own
    for (const NotStored& n : gathered) {
        const std::string folder = FolderOf(n.path);
        const auto refusal = FolderRefusal(folder);
        if (!refusal) {
            if (n.problem) own.push_back(NotStoredText(n.what, n.path, *n.problem));
            continue;
        }
        kept.push_back(Lowered(n.what));
        if (std::none_of(refused.begin(), refused.end(), [&](const auto& r) { return r.first == folder; }))
            refused.emplace_back(folder, *refusal);
    }
    // A folder inside another one named is left out (the language folder in
    // the program's): the user hears of the folder he knows, once.
    std::vector<std::string> folders;
    for (const auto& [folder, why] : refused) {
        said.push_back(folder);
        if (std::none_of(refused.begin(), refused.end(), [&](const auto& r) { return Inside(folder, r.first); }))
            folders.push_back(folder + why);
    }
    std::vector<std::string> paragraphs;
    if (!folders.empty())
        paragraphs.push_back("The program may not write in its folder" + std::string(folders.size() > 1 ? "s " : " ") +
                             Listed(folders) + ", so it will not keep " + Listed(kept) + " after it ends.");
    paragraphs.insert(paragraphs.end(), own.begin(), own.end());
    std::string text;
    for (const std::string& p : paragraphs) text += (text.empty() ? "" : "\n\n") + p;
    return text;
}

}  // namespace

std::string NotStoredText(std::string_view what, const std::string& path, const platform::FileProblem& problem) {
    return std::string(what) + " could not be stored in " + path + ".\n" +
           (problem.path == path ? problem.reason : problem.Text());
}

bool SettingsStored(std::string_view what, const std::string& path,
                    const std::optional<platform::FileProblem>& problem) {
    if (!problem) return true;
    const std::string folder = FolderOf(path);
    if (SaidFiles().contains(path) || FolderSaid(folder)) return false;
    SaidFiles().insert(path);
    if (Gathered()) {
        Gathered()->push_back({std::string(what), path, *problem});
        return false;
    }
    platform::MsgBox(NotStoredText(what, path, *problem), platform::Buttons::Ok, platform::Icon::Exclamation);
    // Whichever file meets a folder he may not write first says it for
    // every other file there.
    if (FolderRefusal(folder)) SaidFolders().insert(folder);
    return false;
}

void GatherUnwritten(std::string_view what, const std::string& path) {
    if (Gathered() && !SaidFiles().contains(path) && !FolderSaid(FolderOf(path)))
        Gathered()->push_back({std::string(what), path, std::nullopt});
}

void GatherNotStored() {
    if (!Gathered()) Gathered().emplace();
}

void SayGatheredNotStored() {
    if (!Gathered()) return;
    const std::vector<NotStored> gathered = std::move(*Gathered());
    Gathered().reset();
    std::vector<std::string> said;
    const std::string text = GatheredText(gathered, said);
    SaidFolders().insert(said.begin(), said.end());
    if (!text.empty()) platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation);
}

void ResetNotStoredFiles() {
    SaidFiles().clear();
    SaidFolders().clear();
    Gathered().reset();
}
