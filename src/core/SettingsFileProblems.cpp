#include "core/SettingsFileProblems.h"

#include <set>

#include "platform/Prompts.h"

namespace {

std::set<std::string, std::less<>>& SaidFiles() {
    static std::set<std::string, std::less<>> said;
    return said;
}

}  // namespace

std::string NotStoredText(std::string_view what, const std::string& path, const platform::FileProblem& problem) {
    return std::string(what) + " could not be stored in " + path + ".\n" +
           (problem.path == path ? problem.reason : problem.Text());
}

bool SettingsStored(std::string_view what, const std::string& path,
                    const std::optional<platform::FileProblem>& problem) {
    if (!problem) return true;
    if (SaidFiles().insert(path).second)
        platform::MsgBox(NotStoredText(what, path, *problem), platform::Buttons::Ok, platform::Icon::Exclamation);
    return false;
}

void ResetNotStoredFiles() { SaidFiles().clear(); }
