/*
 * Builds the messages a load or save gives when it meets a save cut short, or one that may still
 * be running. Each message is a FileProblem said of a path, of kind Failed or CutShort. The set's
 * file names are shortened by SetNames and joined by Joined, and WhenAndWho adds the time and
 * program of the save. The user's name comes from ActingFor each time a message is built, so no
 * state is kept between calls.
 */
#include "platform/save/CutShort.h"

#include <algorithm>
#include <ctime>

#include "platform/ActingUser.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecord.h"

namespace platform::traces {

const char* const kOpenAsItStands =
    "Open the set as it stands? Yes opens its files as they are now; No opens nothing and changes nothing.";
const char* const kOpenAsItStandsTitle = "Open the set as it stands?";

// With 5 files this gives "a, b, c and 2 more" and with 4 files "a, b, c and 1 more". With 3 or
// fewer, every name is shown and no count is added.
std::string SetNames(std::span<const std::string> files) {
    // A message names a few; a set may have any number.
    constexpr std::size_t kNamed = 3;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::min(files.size(), kNamed); ++i) names.push_back(NameOf(files[i]));
    if (files.size() > kNamed) names.push_back(std::to_string(files.size() - kNamed) + " more");
    return Joined(names);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    // No separator goes before the first name, " and " before the last, and ", " between the
    // others. So ["a"] gives "a", ["a","b"] gives "a and b", and an empty list gives "".
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// The date part is left out when the save's time is zero or negative, or cannot be turned into
// local time or text. The "by" part then opens the string itself. Example: no usable time, no
// writer, earlier set gives " by an earlier version of this program".
std::string WhenAndWho(const struct timespec& when, const std::optional<Writer>& writer, bool earlier) {
    std::string out;
    const std::time_t written = when.tv_sec;
    std::tm local {};
    char text[64] = {};
    if (written > 0 && ::localtime_r(&written, &local) &&
        std::strftime(text, sizeof text, " on %Y-%m-%d at %H:%M", &local) > 0)
        out += text;
    // Which program, not which process: a process number tells a user
    // nothing.
    if (writer || earlier)
        out += (out.empty() ? " by " : ", by ") + std::string(earlier ? "an earlier version of " : "") + "this program" +
               (writer ? " on " + MachineOf(*writer) : "");
    return out;
}

FileProblem Unfinished(const std::string& path, const std::string& set, const std::string& why) {
    // An empty set name gives wording that names no files.
    const std::string what = set.empty() ? "A save that was cut short" : "A save of " + set + " that was cut short";
    return {FileProblem::Kind::Failed, path, what + " could not be finished (" + why + ")"};
}

FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const std::optional<Writer>& by) {
    const std::string save = "A save of " + set;
    // With no writer known, nothing can tell whether the save still runs.
    if (!by)
        return {FileProblem::Kind::Failed, path,
                save + " may still be under way: this file system keeps no locks that would tell, and nothing "
                       "says which program makes it"};
    const Writer& writer = *by;
    // A writer found running gets the plain "under way" answer. Every other writer gets the hedged
    // one below.
    if (StateOf(writer) == WriterState::Running)
        return {FileProblem::Kind::Failed, path,
                save + " by " + Described(writer) + " is under way; try again when it is done"};
    // A process of this machine that cannot be looked up runs in another
    // process id space (another container) of it.
    const std::string there = OnThisMachine(writer) ? "where that program ran" : "on " + MachineOf(writer);
    return {FileProblem::Kind::Failed, path,
            save + " by " + Described(writer) +
                " may still be under way, and this file system keeps no locks that would tell; once that program "
                "has ended, open the file " + there + " to finish the save"};
}

FileProblem NoRecordOf(const std::string& path, const CutShortSave& save) {
    const std::string cut = "A save of " + SetNames(save.files) + " was cut short" +
                            WhenAndWho(save.when, save.writer, save.earlier) + ". ";
    const std::string cannot = "This program cannot tell which of them hold their old contents and which their new; "
                               "nothing was changed.";
    // Another user's save is checked first, so the unread-records case and the missing-record case
    // apply only to the acting user's own saves.
    if (save.whose)
        return {FileProblem::Kind::CutShort, path,
                cut + "It was " + *save.whose + "'s save, and only his own record of it says how it stands. " + cannot};
    const std::string user = UserName(ActingFor().user);
    // A record that cannot be read now may be the one: that is all that can
    // be said of it.
    if (!save.earlier && save.unread && (!save.writer || OnThisMachine(*save.writer)))
        return {FileProblem::Kind::CutShort, path,
                cut + user + "'s records of his saves could not all be read (" + save.unread->Text() +
                    "), so this program cannot tell whether one of them finishes that save; once they can be read, "
                    "opening the set again finishes it if one does. " + cannot};
    // The reason is picked in order: a save by an earlier version, then one made on another
    // machine, else the list of local causes.
    std::string why;
    if (save.earlier)
        why = "that save was made by an earlier version of this program, which kept no such record";
    else if (save.writer && !OnThisMachine(*save.writer))
        why = "that save was made on " + MachineOf(*save.writer) + ", which keeps its own";
    else
        why = "the folder was removed, made anew or put back from a copy since, the save was made with another "
              "state folder (a run under sudo uses the one in his home), or none could be kept then";
    return {FileProblem::Kind::CutShort, path,
            cut + user + "'s record of that save is not in his state folder (" + StatePathForMessages() + "): " + why +
                ". " + cannot};
}

FileProblem RecordCannotFinish(const std::string& path, const CutShortSave& save, const std::string& stands,
                               const std::string& stopped, bool changed) {
    // `earlier` is passed as false here whatever the save says. The reason in parentheses appears
    // only when `stopped` is non-empty. "Nothing was changed." is added only when `changed` is
    // false.
    return {FileProblem::Kind::CutShort, path,
            "A save of " + SetNames(save.files) + " was cut short" + WhenAndWho(save.when, save.writer, false) +
                ", and " + UserName(ActingFor().user) + "'s record of it cannot finish it" +
                (stopped.empty() ? "" : " (" + stopped + ")") + ": " + stands + "." +
                (changed ? "" : " Nothing was changed.")};
}

FileProblem LeftAloneBeside(const std::string& path, const std::string& file, const std::string& markerOwner) {
    const std::string user = UserName(ActingFor().user);
    // Unlike NoRecordOf and RecordCannotFinish, this is a Failed problem, not a CutShort one.
    return {FileProblem::Kind::Failed, path,
            "A file of " + markerOwner + "'s stands where the save marker of " + NameOf(file) + " goes. " +
                NameOf(file) + " is " + user + "'s, and only his own saves change it, so the set was read as it "
                "stands; a save of it is refused while that file stands there"};
}

}  // namespace platform::traces
