// What may finish a save cut short is the user's record of that one save,
// kept in his own state folder while the save runs (made for him alone, his
// also where the program runs under sudo, whenever a kill comes) and gone
// once it ends. The record names every file its save makes or keeps beside
// the set, by its name and by which file it is, before the save relies on
// it, and a load or save carries it out only as far as those very files go
// (on a stick, which numbers its files anew at every mount, as far as the
// files at those names holding those bytes go). Where no record of his
// names what a save left beside a set (his state folder lost or replaced,
// an earlier version's save), no file of the set is moved, he is told what
// stands, and the set is opened as it stands at his word; no save cut
// short keeps him from the set for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "EarlierJournals.h"
#include "EarlierVersionSaves.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SaveMessageTexts.h"
#include "SavedSet.h"
#include "ScopedSudo.h"
#include "TempDir.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"

namespace platform::traces {
// Which file, as a failure message shows it.
static void PrintTo(const Identity& identity, std::ostream* out) { *out << IdentityText(identity); }
}  // namespace platform::traces

namespace {

namespace fs = std::filesystem;
using platform::FileProblem;
using platform::traces::Identity;
using Seam = std::function<void(FaultyFileSystem&)>;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// How far a stick put back numbers its files from where they were.
constexpr ino_t kRemounted = ino_t{1} << 30;

// A file's or folder's kind, owner, group and permissions, as one line.
std::string Whose(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    std::ostringstream out;
    out << (S_ISDIR(st.st_mode) ? "folder " : S_ISREG(st.st_mode) ? "file " : "other ") << std::oct
        << (st.st_mode & 07777) << std::dec << " of " << st.st_uid << ":" << st.st_gid;
    return out.str();
}

std::string Mine(const char* kind, mode_t mode) {
    std::ostringstream out;
    out << kind << " " << std::oct << mode << std::dec << " of " << ::geteuid() << ":" << ::getegid();
    return out.str();
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), mode);
}

// Makes the process (a ChildProcess's: the test's own stays the superuser)
// user 65534, nobody; whether it worked.
bool BecomeNobody() {
    static const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0;
    return became;
}

// A set in a folder of its own in `dir`, holding version 'o'.
SetOfFiles SetIn(const TempDir& dir, const std::string& name = "set") {
    const SetOfFiles set{dir.file(name)};
    fs::create_directory(set.folder);
    set.Reset('o');
    return set;
}

// Which file stands at `path`, as the system numbers it (no fault of the
// test's file system shows here); unknown where nothing stands.
Identity IdentityAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return platform::traces::IdentityOf(st);
}

// What a folder holds: each name's bytes, and which file it is.
using FolderLook = std::map<std::string, std::pair<std::string, Identity>>;
FolderLook Look(const std::string& folder) {
    FolderLook out;
    for (const auto& [name, bytes] : Contents(folder)) out[name] = {bytes, IdentityAt(folder + "/" + name)};
    return out;
}

// The temporary files and backups among `before` (a folder's) that held
// something and are no longer there as they were in `after`: each may be
// the only copy of a file's old or new contents.
std::string CopiesGone(const FolderLook& before, const FolderLook& after) {
    using platform::traces::Kind;
    std::string gone;
    for (const auto& [name, was] : before) {
        const auto kind = platform::traces::KindOf(name);
        const auto now = after.find(name);
        const bool copy = (kind == Kind::Temp || kind == Kind::Backup) && !was.first.empty();
        if (copy && (now == after.end() || now->second != was)) gone += name + "\n";
    }
    return gone;
}

// What changed in a folder from `before` to `after`, but for empty traces
// of a save that went (they hold nothing); one name a line.
std::string ChangedBesidesEmptyLeftovers(const FolderLook& before, const FolderLook& after) {
    std::string changed;
    for (const auto& [name, was] : before) {
        const auto now = after.find(name);
        if (now == after.end() && was.first.empty() && IsSaveTraceName(name)) continue;
        if (now == after.end()) changed += name + " went\n";
        else if (now->second != was) changed += name + " changed\n";
    }
    for (const auto& [name, now] : after)
        if (!before.contains(name)) changed += name + " came\n";
    return changed;
}

// The steps of `log` that renamed, removed, linked or opened for writing
// one of the files `paths`.
std::vector<std::string> StepsOn(const std::vector<std::string>& log, const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const std::string& path : paths)
            if (line.ends_with(" " + path) || line.find(" " + path + " ") != std::string::npos) out.push_back(line);
    return out;
}
std::vector<std::string> ChangesOfTheSet(const std::vector<std::string>& log, const SetOfFiles& set) {
    return StepsOn(log, set.Paths());
}

// What a load of the set reads, or why it was refused; with `asItStands`,
// the user said to open a set a save cut short as it stands.
std::variant<std::string, FileProblem> LoadOrWhy(const SetOfFiles& set, bool asItStands = false) {
    auto read = platform::ReadSteadily(set.Paths(), [&] { return set.ReadNow(); }, nullptr, asItStands);
    if (auto* refused = std::get_if<FileProblem>(&read)) return *refused;
    return std::get<std::string>(read);
}

// Whether a marker of a save stands among `contents` (a folder's) with
// something written in it.
bool MarkerWritten(const FolderContents& contents) {
    for (const auto& [name, bytes] : contents)
        if (platform::traces::KindOf(name) == platform::traces::Kind::Marker && !bytes.empty()) return true;
    return false;
}

// The name of the trace in `folder` of `kind` whose bytes begin with
// `start`; "" where there is none.
std::string TraceIn(const std::string& folder, platform::traces::Kind kind, const std::string& start) {
    for (const auto& [name, bytes] : Contents(folder))
        if (platform::traces::KindOf(name) == kind && bytes.starts_with(start)) return name;
    return "";
}

// Puts a copy of the file at `path` in its place: the same bytes, another
// file.
void CopyInPlace(const std::string& path) {
    fs::copy_file(path, path + ".copy");
    fs::rename(path + ".copy", path);
}

const Seam kHardLinks = {};
const Seam kNoHardLinks = [](FaultyFileSystem& f) { f.NoHardLinks(); };
// A FAT stick in the kernel: no second names, every file and folder shown
// 0755, a change of mode refused.
const Seam kFatStick = [](FaultyFileSystem& f) {
    f.NoHardLinks();
    f.MountMode(0755, EPERM);
};
// A stick mounted for one user, or for everyone, showing every file as that
// user's: here another's.
const Seam kStickOfAnother = [](FaultyFileSystem& f) { f.MountOwner(::geteuid() + 1); };

// The steps of a save of 'n' over 'o' on a file system set up by `as` that
// rely on a file the save made or kept beside the set: the first rename of
// a file into the set, and each rename of a copy to a backup's name.
std::set<int> StepsThatRelyOnItsFiles(const SetOfFiles& set, const Seam& as) {
    std::set<int> steps;
    bool intoTheSet = false;
    for (const std::string& line : SaveLog(set, as)) {
        if (line.find(": rename ") == std::string::npos) continue;
        const bool toTheSet = line.ends_with("-> " + set.Paths().front());
        if ((toTheSet && !intoTheSet) || line.ends_with(".bak")) steps.insert(std::stoi(line));
        intoTheSet = intoTheSet || toTheSet;
    }
    return steps;
}

// Why `record` does not name the file `name` standing in `folder` by that
// name and as the very file that stands there; "" where it does.
std::string Unnamed(const platform::traces::SaveRecord& record, const std::string& folder, const std::string& name) {
    const Identity identity = IdentityAt(folder + "/" + name);
    for (const platform::traces::RecordedFile& f : record.files) {
        if (f.temp == name) return platform::traces::SameFile(f.tempFile, identity) ? "" : name + " is named as another file";
        if (!f.copy.empty() && f.copy == name)
            return platform::traces::SameFile(f.backupFile, identity) ? "" : name + " is named as another file";
        if (!record.replacing) continue;
        if (f.hadOld && f.backup == name) return platform::traces::SameFile(f.backupFile, identity) ? "" : name + " is named as another file";
        if (platform::traces::NameOf(platform::traces::MarkerOf(f.target)) == name)
            return platform::traces::SameFile(f.markerFile, identity) ? "" : name + " is named as another file";
    }
    return name + " is not named";
}

// While a save of a set runs, the user's record of it in his state folder
// (his alone) names each file the save made or kept beside the set by the
// name it has there and by which file it is, before the save relies on it:
// a temporary file before anything is in it, and every temporary file,
// backup and marker before the first file of the set is replaced and before
// a copy made as a backup takes the backup's name. A backup made as a
// second name is the old file itself. The record goes with the save; a load
// records nothing and makes no state folder.
TEST(SaveRecord, ASaveNamesEveryFileItMakesByNameAndIdentityBeforeItReliesOnIt) {
    TempDir dir;
    const std::string state = dir.file("state");
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home(std::optional<std::string>{state});
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_EQ(Whose(state), "nothing");
    // The user's first save makes his state folder.
    ASSERT_EQ(set.Save('n'), "");
    EXPECT_EQ(Whose(state), Mine("folder", 0700));
    EXPECT_EQ(Whose(state + "/kq314"), Mine("folder", 0700));
    struct Case {
        const char* what;
        Seam as;
        std::size_t relied;  // steps that rely on a file beside the set
    };
    const Case cases[] = {
        {"with hard links", kHardLinks, 1},
        {"where no hard link can be made, so each backup is a copy", kNoHardLinks, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<int> relied = StepsThatRelyOnItsFiles(set, c.as);
        ASSERT_EQ(relied.size(), c.relied);
        const int firstRename = *relied.rbegin();
        std::size_t looked = 0;
        FaultyFileSystem watching;
        if (c.as) c.as(watching);
        watching.beforeStep = [&](int step) {
            const FolderContents beside = Contents(set.folder);
            const bool relies = relied.contains(step);
            const bool written = std::any_of(beside.begin(), beside.end(), [](const auto& e) {
                return IsSaveTraceName(e.first) && !e.second.empty();
            });
            if (!relies && !written) return;
            const std::string next = watching.log.back();
            const FolderContents records = RecordsIn(state);
            ASSERT_EQ(records.size(), 1u) << next;
            const auto& [name, bytes] = *records.begin();
            const auto record = platform::traces::DecodeRecord(Bytes(bytes));
            ASSERT_TRUE(record) << next << "\n" << bytes;
            EXPECT_EQ(name, record->id + ".save");
            for (const auto& [trace, content] : beside)
                if (IsSaveTraceName(trace) && (relies || !content.empty()))
                    EXPECT_EQ(Unnamed(*record, set.folder, trace), "") << next;
            if (!relies) return;
            ++looked;
            EXPECT_FALSE(record->committed) << next;
            EXPECT_EQ(Whose(state + "/kq314/" + name), Mine("file", 0600)) << next;
            ASSERT_EQ(record->files.size(), set.names.size()) << next;
            for (const platform::traces::RecordedFile& f : record->files) {
                // The set is as it was until the first rename into it.
                if (step <= firstRename) EXPECT_TRUE(platform::traces::SameFile(f.oldFile, IdentityAt(f.target))) << f.target;
                if (f.copy.empty()) EXPECT_EQ(f.backupFile, f.oldFile) << f.target;
            }
        };
        EXPECT_EQ(set.Save('n'), "");
        EXPECT_EQ(looked, c.relied);
        EXPECT_EQ(RecordsIn(state), FolderContents{}) << "the record goes with its save";
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
    }
    EXPECT_EQ(Whose(state + "/kq314"), Mine("folder", 0700));
    EXPECT_FALSE(platform::traces::TakeUnkeptStateNotice());
}

// That a load read the set whole, as that save found it or as it left it.
void ExpectReadWhole(const std::variant<std::string, FileProblem>& loaded, const SetOfFiles& set) {
    ASSERT_EQ(loaded.index(), 0u) << std::get<1>(loaded).Text();
    const std::string& got = std::get<std::string>(loaded);
    EXPECT_TRUE(got == set.Loaded('o') || got == set.Loaded('n')) << got;
}

// That his next save of the set goes through, replacing whatever markers
// of his stood, and the load after it reads what it saved.
void ExpectSavedAgain(const SetOfFiles& set) {
    EXPECT_EQ(set.Save('b'), "");
    EXPECT_EQ(LoadSaying(set), set.Loaded('b'));
    EXPECT_FALSE(MarkerWritten(Contents(set.folder)));
}

// The text a load refused with where his markers stand and no record of
// his names them: what was cut short, when and by which program, that his
// record is not in his state folder (`state`), and what this program cannot
// tell.
std::regex NoRecordText(const std::string& state) {
    const auto quoted = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    };
    return std::regex("A save of (a\\.fre|a\\.ted|a\\.dat)((, | and )(a\\.ted|a\\.dat))* was cut short on "
                      "\\d{4}-\\d\\d-\\d\\d at \\d\\d:\\d\\d, by this program on this machine\\. " +
                      quoted(platform::traces::UserName(::geteuid())) +
                      "'s record of that save is not in his state folder \\(" + quoted(state + "/kq314") +
                      "\\): [^.]+\\. " + quoted(kCannotTell));
}

// His own save cut short at any step, after which his record of it is lost
// (his state folder removed, or made anew, or the save made under another
// state folder than the one his next run uses): where its markers stand
// written, a load is refused with a question that says so, and moves no
// file of the set; the set opened as it stands is read just as it stands,
// and nothing changes. A file no record names that may hold a file's only
// copy stays. His next save replaces his own stale markers, and the set
// loads again without a question. A save killed before its markers said
// anything brings no question, and they say something only once it kept
// every old file, just before its first rename: a kill while it keeps them
// (a copy on a stick takes its time) brings none.
TEST(SaveRecord, ASaveCutShortWhoseRecordIsLostIsToldAndOpensAsItStandsUnchanged) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const std::string state = dir.file("state"), elsewhere = dir.file("elsewhere");
    struct Case {
        const char* what;
        std::function<void()> lose;
        Seam as = {};
    };
    const Case cases[] = {
        {"his state folder removed", [&] { fs::remove_all(state + "/kq314"); }},
        {"his state folder made anew",
         [&] {
             fs::remove_all(state + "/kq314");
             fs::create_directory(state + "/kq314");
             ::chmod((state + "/kq314").c_str(), 0700);
         }},
        {"the save made under another state folder", [&] { ::setenv("XDG_STATE_HOME", elsewhere.c_str(), 1); }},
        {"his state folder removed, where no hard link can be made", [&] { fs::remove_all(state + "/kq314"); },
         kNoHardLinks},
    };
    for (const Case& c : cases) {
        int asked = 0, read = 0;
        // The step after which the save has kept every old file.
        int kept = 0;
        {
            const ScopedStateHome home(std::optional<std::string>{state});
            for (const std::string& line : SaveLog(set, c.as))
                if (const auto to = line.rfind(" -> "); to != std::string::npos &&
                    platform::traces::KindOf(fs::path(line.substr(to + 4)).filename().string()) ==
                        platform::traces::Kind::Backup)
                    kept = std::stoi(line);
        }
        ASSERT_GT(kept, 0);
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.what) + ", the save killed after step " + std::to_string(n));
            const ScopedStateHome home(std::optional<std::string>{state});
            set.Reset('o');
            const bool cutShort = SaveDyingAfter(set, n, c.as);
            c.lose();
            const FolderLook left = Look(set.folder);
            const bool told = MarkerWritten(Contents(set.folder));
            EXPECT_TRUE(!told || n > kept) << "told while it kept the old files";
            std::vector<std::string> changes;
            std::variant<std::string, FileProblem> loaded;
            {
                FaultyFileSystem watching;
                loaded = LoadOrWhy(set);
                changes = ChangesOfTheSet(watching.log, set);
            }
            EXPECT_EQ(changes, std::vector<std::string>{});
            EXPECT_EQ(ChangedBesidesEmptyLeftovers(left, Look(set.folder)), "");
            if (told) {
                ++asked;
                ASSERT_EQ(loaded.index(), 1u) << std::get<0>(loaded);
                const FileProblem& refused = std::get<FileProblem>(loaded);
                EXPECT_EQ(refused.kind, FileProblem::Kind::CutShort);
                EXPECT_EQ(refused.path, set.Paths().front());
                const std::string in = ::getenv("XDG_STATE_HOME");
                EXPECT_TRUE(std::regex_match(refused.reason, NoRecordText(in))) << refused.reason;
                // Opened as it stands: just what stands is read, and nothing
                // changes.
                const FolderLook before = Look(set.folder);
                {
                    FaultyFileSystem watching;
                    EXPECT_EQ(LoadSaying(set, true), set.ReadNow());
                    EXPECT_EQ(ChangesOfTheSet(watching.log, set), std::vector<std::string>{});
                }
                EXPECT_EQ(Look(set.folder), before);
            } else {
                ++read;
                ExpectReadWhole(loaded, set);
            }
            ExpectSavedAgain(set);
            EXPECT_EQ(CopiesGone(left, Look(set.folder)), "");
            if (!cutShort) break;
        }
        EXPECT_GT(asked, 0) << c.what;
        EXPECT_GT(read, 0) << c.what;
    }
}

// What stands beside the set in `folder` that a save left, by name; "" for
// nothing.
std::string TracesIn(const std::string& folder) {
    std::string out;
    for (const auto& [name, bytes] : Contents(folder))
        if (IsSaveTraceName(name)) out += " " + name;
    return out;
}

// A record of his that cannot be read now (his state folder on a disk that
// fails, a folder he may not list, a record whose read fails) may be the one
// that finishes a save cut short: the load says so and why, never that his
// record is not there, changes nothing, and opens the set as it stands at
// his word. Once it can be read, the next load finishes the save without a
// question.
TEST(SaveRecord, ARecordThatCannotBeReadNowIsNeverToldAsNoneAndFinishesItsSaveOnceItCan) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    const std::string records = home.path() + "/kq314";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> fail;
        const char* reason;
    };
    const Case cases[] = {
        {"his state folder pulled out", [&](FaultyFileSystem& f) { f.PullOut(home.path(), 0, ENOTCONN); },
         "Transport endpoint is not connected"},
        {"his state folder unlistable", [&](FaultyFileSystem& f) { f.Unlistable(records); }, "Permission denied"},
        {"his record unreadable", [&](FaultyFileSystem& f) { f.FailReads(records + "/", EIO); },
         "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        ASSERT_TRUE(MarkerWritten(Contents(set.folder)));
        const FolderLook before = Look(set.folder);
        {
            FaultyFileSystem failing;
            c.fail(failing);
            const auto loaded = LoadOrWhy(set);
            ASSERT_EQ(loaded.index(), 1u) << std::get<0>(loaded);
            const FileProblem& refused = std::get<FileProblem>(loaded);
            EXPECT_EQ(refused.kind, FileProblem::Kind::CutShort);
            EXPECT_EQ(refused.reason.find("is not in his state folder"), std::string::npos) << refused.reason;
            EXPECT_NE(refused.reason.find("could not all be read"), std::string::npos) << refused.reason;
            EXPECT_NE(refused.reason.find(c.reason), std::string::npos) << refused.reason;
            EXPECT_EQ(ChangesOfTheSet(failing.log, set), std::vector<std::string>{});
            // At his word, what stands is read, and nothing changes.
            EXPECT_EQ(LoadSaying(set, true), set.ReadNow());
            EXPECT_EQ(ChangesOfTheSet(failing.log, set), std::vector<std::string>{});
        }
        EXPECT_EQ(Look(set.folder), before);
        EXPECT_EQ(RecordsIn(home.path()).size(), 1u);
        EXPECT_EQ(LoadSaying(set), set.Loaded('o'));
        EXPECT_EQ(TracesIn(set.folder), "");
        EXPECT_EQ(RecordsIn(home.path()), FolderContents{});
    }
}

// The set and its folder seen as a stick put back after the save `as` ran
// on it was cut short: its files numbered anew.
std::variant<std::string, FileProblem> LoadRemounted(const SetOfFiles& set, const Seam& as) {
    FaultyFileSystem remounted;
    if (as) as(remounted);
    remounted.Renumber(set.folder, kRemounted);
    return LoadOrWhy(set);
}

// A save of his killed after any step, its record in his state folder, is
// finished by his next load: until the save committed, the old set is put
// back whole; from then on, the new one stands. The load never asks, and
// nothing of the save is left beside the set or in his state folder; a
// save killed before any file of its set changed is simply gone. So it is
// on a stick pulled out and put back, which numbers its files anew: the
// record knows its files there by their names and what they hold.
TEST(SaveRecord, ASaveKilledAtAnyStepIsFinishedByTheNextLoadWithoutAQuestion) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    struct Case {
        const char* what;
        Seam as;
        bool putBack = false;  // the load meets the folder numbered anew
    };
    const Case cases[] = {
        {"with hard links", kHardLinks},
        {"where no hard link can be made", kNoHardLinks},
        {"a FAT stick put back", kFatStick, true},
        {"a stick that shows every file as another user's, put back", kStickOfAnother, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int commit = CommitStep(set, c.as);
        ASSERT_GT(commit, 0);
        for (int n = 1;; ++n) {
            SCOPED_TRACE("the save killed after step " + std::to_string(n));
            set.Reset('o');
            const bool cutShort = SaveDyingAfter(set, n, c.as);
            const auto loaded = c.putBack ? LoadRemounted(set, c.as) : LoadOrWhy(set);
            ASSERT_EQ(loaded.index(), 0u) << std::get<1>(loaded).Text();
            EXPECT_EQ(std::get<std::string>(loaded), set.Loaded(n < commit ? 'o' : 'n'));
            EXPECT_EQ(TracesIn(set.folder), "");
            EXPECT_EQ(RecordsIn(home.path()), FolderContents{});
            if (!cutShort) break;
        }
    }
}

// A committed save whose renames never reached the stick (committed by an
// earlier build though the folder's sync failed): put back, the stick holds
// the old set, the new files at their temporary names and the old ones'
// backups. The next load puts each new file in from its temporary name,
// reads the new set without a question and leaves nothing beside it. Where
// one new file is nowhere, nothing changes and nothing goes: the load says
// what stands and why, and asks.
TEST(SaveRecord, ACommittedSaveWhoseRenamesTheStickLostIsFinishedFromItsTemporaryFiles) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    const int commit = CommitStep(set, kFatStick);
    ASSERT_GT(commit, 0);
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "a.dat's new contents lost too" : "every new file at its temporary name");
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfter(set, commit, kFatStick));
        const FolderContents records = RecordsIn(home.path());
        ASSERT_EQ(records.size(), 1u);
        const auto record = platform::traces::DecodeRecord(Bytes(records.begin()->second));
        ASSERT_TRUE(record && record->committed);
        for (const platform::traces::RecordedFile& f : record->files) {
            fs::rename(f.target, set.folder + "/" + f.temp);
            Write(f.target, Read(set.folder + "/" + f.backup));
            if (lost && f.target.ends_with("/a.dat")) fs::remove(set.folder + "/" + f.temp);
        }
        ASSERT_EQ(set.ReadNow(), set.Loaded('o'));
        const FolderLook before = Look(set.folder);
        const auto loaded = LoadRemounted(set, kFatStick);
        if (!lost) {
            ASSERT_EQ(loaded.index(), 0u) << std::get<1>(loaded).Text();
            EXPECT_EQ(std::get<std::string>(loaded), set.Loaded('n'));
            EXPECT_EQ(TracesIn(set.folder), "");
            EXPECT_EQ(RecordsIn(home.path()), FolderContents{});
            continue;
        }
        ASSERT_EQ(loaded.index(), 1u) << std::get<0>(loaded);
        EXPECT_EQ(std::get<FileProblem>(loaded).kind, FileProblem::Kind::CutShort);
        EXPECT_NE(std::get<FileProblem>(loaded).reason.find("cannot finish it (a.dat: its new contents are missing): "
                                                            "a.fre, a.ted and a.dat hold their old contents. Nothing "
                                                            "was changed."),
                  std::string::npos)
            << std::get<FileProblem>(loaded).reason;
        EXPECT_EQ(Look(set.folder), before);
        EXPECT_EQ(RecordsIn(home.path()).size(), 1u);
    }
}

// A folder whose files all show other numbers than its record names, that
// keeps owners and makes hard links (a folder restored from a copy), is no
// stick: it holds none of the files the record names, whatever their names
// and bytes, and after a save of his killed at any step the record changes
// no file of the set there. The load reads the set as it stands or asks.
TEST(SaveRecord, InAFolderNumberedAnewThatIsNoStickTheRecordChangesNoFileOfTheSet) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    int asked = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the save killed after step " + std::to_string(n));
        set.Reset('o');
        const bool cutShort = SaveDyingAfter(set, n);
        const FolderLook left = Look(set.folder);
        const auto loaded = LoadRemounted(set, kHardLinks);
        EXPECT_EQ(ChangedBesidesEmptyLeftovers(left, Look(set.folder)), "");
        if (const auto* refused = std::get_if<FileProblem>(&loaded)) {
            ++asked;
            EXPECT_EQ(refused->kind, FileProblem::Kind::CutShort) << refused->Text();
        } else {
            EXPECT_EQ(std::get<std::string>(loaded), set.ReadNow());
        }
        if (!cutShort) break;
    }
    EXPECT_GT(asked, 0);
}

// The names of the files a save of `set` made or kept beside its file
// `file`: its temporary file, its backup and its marker.
struct TracesOf {
    std::string temp, backup, marker;
};
TracesOf TracesBeside(const SetOfFiles& set, const std::string& file) {
    using platform::traces::Kind;
    return {TraceIn(set.folder, Kind::Temp, file + " "), TraceIn(set.folder, Kind::Backup, file + " "),
            platform::traces::NameOf(platform::traces::MarkerOf(set.folder + "/" + file))};
}

// After a save of his was killed with its first file in, a file at a name
// its record gave that is not the very file the record names there (a copy
// with the same bytes, or one no longer his), or is no longer what it held
// (written in place through a second name, or on a stick saved again
// elsewhere with other bytes of the same length), is never put into the set
// nor removed. Where it is the backup the set needs, the record cannot finish:
// the load asks, saying what stands, and nothing changes. A temporary file
// or marker of that save's that is now another user's stays, while the
// record puts back what is its own to put back. A file of the set swapped
// for a copy of what the save wrote is no file of the save's either: the
// set is not made to look finished around it, mixed.
TEST(SaveRecord, AFileAtARecordedNameThatIsNotTheOneRecordedIsNeitherPutInNorRemoved) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    const std::string me = platform::traces::UserName(::geteuid());
    const std::string other = platform::traces::UserName(::geteuid() + 1);
    const bool root = ::geteuid() == 0;
    using Pick = std::function<std::string(const SetOfFiles&)>;
    const Pick freBackup = [](const SetOfFiles& s) { return TracesBeside(s, "a.fre").backup; };
    const Pick tedTemp = [](const SetOfFiles& s) { return TracesBeside(s, "a.ted").temp; };
    const Pick freMarker = [](const SetOfFiles& s) { return TracesBeside(s, "a.fre").marker; };
    const Pick fre = [](const SetOfFiles&) { return std::string("a.fre"); };
    enum class Made { ACopy, AnothersSeen, AnothersGiven, WrittenThroughALink, OtherBytes };
    enum class Then { CannotFinish, RolledBack, Asks };
    struct Case {
        const char* what;
        Pick file;
        Made made;
        Then then;
        std::string said = "";  // what the load says of what it left alone, after the set
        Seam as = {};           // the file system of the save and the load; a stick is put back
    };
    const std::string cannot =
        "A save of a.fre, a.ted and a.dat was cut short on \\d{4}-\\d\\d-\\d\\d at \\d\\d:\\d\\d, by this program on this machine, and " + me +
        "'s record of it cannot finish it: a.fre holds that save's new contents; a.ted and a.dat hold their old "
        "contents; the old contents of a.fre are missing. Nothing was changed.";
    const Case cases[] = {
        {"a.fre's backup, a copy of it", freBackup, Made::ACopy, Then::CannotFinish},
        {"a.fre's backup, now shown as another user's", freBackup, Made::AnothersSeen, Then::CannotFinish},
        {"a.fre's backup, given to another user", freBackup, Made::AnothersGiven, Then::CannotFinish},
        {"a.ted's temporary file, a copy of it", tedTemp, Made::ACopy, Then::RolledBack},
        {"a.ted's temporary file, now shown as another user's", tedTemp, Made::AnothersSeen, Then::RolledBack},
        {"a.ted's temporary file, given to another user", tedTemp, Made::AnothersGiven, Then::RolledBack},
        {"a.fre's marker, now shown as another user's", freMarker, Made::AnothersSeen, Then::RolledBack,
         "said: " + set.Paths().front() + ": " + LeftAlone("a.fre", other, me) + "\n"},
        {"a.fre, a copy of what the save wrote", fre, Made::ACopy, Then::Asks},
        {"a.fre's backup, written in place through a second name", freBackup, Made::WrittenThroughALink,
         Then::CannotFinish},
        {"a.ted's temporary file on a stick, other bytes of its length", tedTemp, Made::OtherBytes, Then::RolledBack,
         "", kFatStick},
        {"a.fre's backup on a stick, other bytes of its length", freBackup, Made::OtherBytes, Then::CannotFinish, "",
         kFatStick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.made == Made::AnothersGiven && !root) continue;  // only the superuser gives a file away
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set, c.as));
        const std::string name = c.file(set);
        ASSERT_FALSE(name.empty());
        const std::string path = set.folder + "/" + name;
        if (c.made == Made::ACopy) CopyInPlace(path);
        if (c.made == Made::AnothersGiven) ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
        if (c.made == Made::WrittenThroughALink || c.made == Made::OtherBytes) {
            std::string other = Read(path);
            for (char& b : other) b = b == 'x' ? 'y' : 'x';
            const std::string second = dir.file("second");
            if (c.made == Made::WrittenThroughALink) fs::create_hard_link(path, second);
            else Write(second, "");
            const int fd = ::open(second.c_str(), O_WRONLY);
            ASSERT_EQ(::write(fd, other.data(), other.size()), static_cast<ssize_t>(other.size()));
            ::close(fd);
            if (c.made == Made::OtherBytes) fs::rename(second, path);
        }
        const FolderLook before = Look(set.folder);
        FaultyFileSystem seam;
        if (c.as) c.as(seam), seam.Renumber(set.folder, kRemounted);
        if (c.made == Made::AnothersSeen) seam.ForeignOwner(name);
        const auto loaded = LoadOrWhy(set);
        EXPECT_EQ(StepsOn(seam.log, {path}), std::vector<std::string>{}) << "the file is not the save's";
        EXPECT_EQ(Look(set.folder)[name], before.at(name)) << "the file stays as it was";
        if (c.then == Then::RolledBack) {
            EXPECT_EQ(LoadSaying(set), set.Loaded('o') + c.said);
        } else {
            ASSERT_EQ(loaded.index(), 1u) << std::get<0>(loaded);
            const FileProblem& refused = std::get<FileProblem>(loaded);
            EXPECT_EQ(refused.kind, FileProblem::Kind::CutShort);
            if (c.then == Then::CannotFinish)
                EXPECT_TRUE(std::regex_match(refused.reason, std::regex(cannot))) << refused.reason;
            else
                EXPECT_NE(refused.reason.find("cannot finish it"), std::string::npos) << refused.reason;
            EXPECT_EQ(Look(set.folder), before) << "nothing changed";
            EXPECT_EQ(LoadSaying(set, true), set.ReadNow());
            EXPECT_EQ(Look(set.folder), before) << "nothing changed";
        }
        // A record that cannot finish keeps no save from the set.
        seam.Heal();
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
        // A file beside the set stays; a file of the set is the save's to
        // write. A backup the save kept is its own, and goes, where another
        // name keeps what was written through it.
        if (c.made != Made::AnothersSeen && c.made != Made::WrittenThroughALink && name != "a.fre")
            EXPECT_EQ(Look(set.folder)[name], before.at(name)) << "the file stays";
        if (c.made == Made::WrittenThroughALink) EXPECT_EQ(Read(dir.file("second")), before.at(name).first);
        fs::remove(dir.file("second"));
    }
}

// Which file the record in the state folder `stateHome` names as the
// temporary file of `file`.
Identity RecordedTemp(const std::string& stateHome, const std::string& file) {
    for (const auto& [name, bytes] : RecordsIn(stateHome))
        if (const auto record = platform::traces::DecodeRecord(Bytes(bytes)))
            for (const platform::traces::RecordedFile& f : record->files)
                if (platform::traces::NameOf(f.target) == file) return f.tempFile;
    return {};
}

// Puts at `path` a new file holding `bytes` that the system numbered as it
// had numbered `identity`, a file gone since (a file system gives a number
// to a new file once the old one is gone), made in `scratch` on the same
// device; whether one was so numbered.
bool GivenTheNumberOf(const Identity& identity, const std::string& path, const std::string& bytes,
                      const std::string& scratch) {
    for (int tries = 0; tries < 2000 && !identity.unknown; ++tries) {
        const std::string made = scratch + "/numbered-" + std::to_string(tries);
        Write(made, bytes);
        const Identity given = IdentityAt(made);
        if (given.device != identity.device || given.inode != identity.inode) continue;
        fs::rename(made, path);
        return true;
    }
    return false;
}

// A record outlives its save where the save's files went another way: his
// state folder put back from a copy, another state folder of his used
// meanwhile (his shell names one, sudo clears it), another folder put at
// the set's path. Nothing of its own save stands beside the set then, but
// perhaps a copy of what stood (kept by another user who may read the
// folder, or by a backup of his) put back at its name, or the same contents
// written again by his later save: none of it is the record's, and the
// record goes without changing any file of the set.
TEST(SaveRecord, ARecordThatOutlivedItsSaveChangesNoFileOfTheSetAndGoes) {
    TempDir dir;
    fs::create_directory(dir.file("aside"));
    const SetOfFiles set{dir.file("set")};
    const ScopedStateHome home;
    const std::string state = home.path(), other = dir.file("other");
    const auto keepState = [&] {
        fs::remove_all(dir.file("kept"));
        fs::copy(state + "/kq314", dir.file("kept"), fs::copy_options::recursive);
    };
    const auto putStateBack = [&] {
        fs::remove_all(state + "/kq314");
        fs::copy(dir.file("kept"), state + "/kq314", fs::copy_options::recursive);
        ::chmod((state + "/kq314").c_str(), 0700);
    };
    // His runs with another state folder: a load that asks, then opens the
    // set as it stands, and a save of the very contents the save cut short
    // wrote, which replaces his markers.
    const auto elsewhere = [&] {
        ::setenv("XDG_STATE_HOME", other.c_str(), 1);
        const auto asked = LoadOrWhy(set);
        EXPECT_EQ(asked.index(), 1u);
        EXPECT_EQ(LoadSaying(set, true), set.ReadNow());
        EXPECT_EQ(set.Save('n'), "");
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    };
    const auto putBack = [&](const std::string& name) {
        fs::copy_file(dir.file("aside/" + name), set.folder + "/" + name, fs::copy_options::overwrite_existing);
    };
    const std::string freMarker = platform::traces::NameOf(platform::traces::MarkerOf(set.folder + "/a.fre"));
    std::string freTemp;  // the name a.fre's temporary file had
    bool laterGiven = true;  // whether the system gave a later file the number an earlier one had
    struct Case {
        const char* what;
        bool newSet;                              // a Save As of files that did not stand
        std::function<void()> meanwhile;          // after the save was cut short and its record kept
        Seam as = {};                             // how the load sees the folder
        std::string said = "";                    // what it says after the set
        const char* killedAfter = "a.dat";        // the file whose going in the save was killed after
        std::function<std::string()> stays = {};  // a copy put back beside the set, which stays
    };
    const std::string otherName = platform::traces::UserName(::geteuid() + 1);
    const Case cases[] = {
        {"a new set's, his state folder put back from a copy after his next save", true,
         [&] {
             EXPECT_EQ(set.Save('n'), "");  // finishes it, and saves again
             putStateBack();
         }},
        {"a save over a set, his state folder put back from a copy after his next save", false,
         [&] {
             EXPECT_EQ(set.Save('n'), "");
             putStateBack();
         }},
        {"a new set's, another state folder of his used meanwhile", true, elsewhere},
        {"a new set's, another state folder used meanwhile and another user's copy of its marker put back", true,
         [&] {
             elsewhere();
             putBack(freMarker);
         },
         [&](FaultyFileSystem& f) { f.ForeignOwner(freMarker); },
         "said: " + set.folder + "/a.fre: " + LeftAlone("a.fre", otherName) + "\n",
         "a.dat", [&] { return freMarker; }},
        {"a new set's, another state folder used meanwhile and a copy of its temporary file put back, given "
         "the number it had",
         true,
         [&] {
             elsewhere();
             laterGiven = GivenTheNumberOf(RecordedTemp(state, "a.fre"), set.folder + "/" + freTemp,
                                           Read(dir.file("aside/" + freTemp)), dir.file("aside"));
         },
         {}, "", "a.dat", [&] { return freTemp; }},
        {"a save over a set killed once a.fre went in, another state folder used meanwhile, and a later a.fre "
         "of his given the number the one it wrote had",
         false,
         [&] {
             elsewhere();
             laterGiven = GivenTheNumberOf(RecordedTemp(state, "a.fre"), set.folder + "/a.fre",
                                           set.Version('c').at("a.fre"), dir.file("aside"));
         },
         {}, "", "a.fre"},
        {"a save over a set, another folder at the set's path holding copies of what it wrote", false,
         [&] {
             fs::rename(set.folder, dir.file("was"));
             fs::create_directory(set.folder);
             for (const std::string& name : set.names) fs::copy_file(dir.file("was/" + name), set.folder + "/" + name);
             fs::remove_all(dir.file("was"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(set.folder);
        fs::create_directory(set.folder);
        const auto prepare = [&] {
            set.Reset('o');
            if (c.newSet)
                for (const std::string& path : set.Paths()) fs::remove(path);
        };
        // Killed once its new `killedAfter` went in, before its commit; what
        // stood beside the set as its first file went in was copied aside.
        prepare();
        int first = 0, last = 0;
        {
            FaultyFileSystem counting;
            ASSERT_EQ(set.Save('n'), "");
            for (const std::string& line : counting.log) {
                if (line.find(": rename ") == std::string::npos) continue;
                if (!first && line.ends_with("-> " + set.folder + "/a.fre")) first = std::stoi(line);
                if (line.ends_with("-> " + set.folder + "/" + c.killedAfter)) last = std::stoi(line);
            }
        }
        ASSERT_GT(first, 0);
        prepare();
        ASSERT_TRUE(SaveDyingAfter(set, last, [&](FaultyFileSystem& f) {
            f.beforeStep = [&](int step) {
                if (step != first) return;
                for (const auto& [name, bytes] : Contents(set.folder))
                    if (IsSaveTraceName(name))
                        fs::copy_file(set.folder + "/" + name, dir.file("aside/" + name),
                                      fs::copy_options::overwrite_existing);
                freTemp = TracesBeside(set, "a.fre").temp;
            };
        }));
        ASSERT_EQ(RecordsIn(state).size(), 1u);
        keepState();
        c.meanwhile();
        ASSERT_EQ(RecordsIn(state).size(), 1u);
        if (!laterGiven) {
            std::cout << c.what << ": not tried, this file system gave no new file that number\n";
            laterGiven = true;
            continue;
        }
        const FolderLook before = Look(set.folder);
        const std::string stands = set.ReadNow();
        {
            FaultyFileSystem seam;
            if (c.as) c.as(seam);
            EXPECT_EQ(LoadSaying(set), stands + c.said);
        }
        FolderLook after = Look(set.folder);
        for (const std::string& name : set.names) EXPECT_EQ(after[name], before.at(name)) << name;
        if (c.stays) EXPECT_TRUE(after.contains(c.stays())) << c.stays() << " is no file of the record's";
        EXPECT_EQ(RecordsIn(state), FolderContents{}) << "the record is over";
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
    }
}

// A record that was no whole one when a load of another set listed it (a
// save of the user's other copy of the program was beginning it) and was
// written whole since, or that the save beginning it holds, is not taken
// for a dead save's that named nothing: it stays, and finishes its own
// save. One still unwritten that nobody holds goes.
TEST(SaveRecord, ARecordFoundUnwrittenGoesOnlyWhereItIsStillSoAndNobodyHoldsIt) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const SetOfFiles other = SetIn(dir, "other");
    const ScopedStateHome home;
    const std::string folder = home.path() + "/kq314";
    struct Case {
        const char* what;
        std::size_t found;  // bytes of it the load finds
        bool writtenSince;
        bool held;
        bool stays;
    };
    const Case cases[] = {
        {"found empty, written whole since", 0, true, false, true},
        {"found cut short while being begun, written whole since", 20, true, false, true},
        {"found empty, held by the save that begins it", 0, false, true, true},
        {"still empty, held by nobody", 0, false, false, false},
        {"still cut short while being begun, held by nobody", 20, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        ASSERT_EQ(Contents(folder).size(), 1u);
        const auto [name, whole] = *Contents(folder).begin();
        const std::string path = folder + "/" + name;
        fs::resize_file(path, c.found);
        const int holder = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(holder, 0);
        if (c.held) ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        // The load of the other set looks at the record as it lists the
        // user's records, twice (before and while it clears what was
        // left), then opens it to remove it; by then it is whole.
        int opens = 0;
        {
            FaultyFileSystem seam;
            seam.beforeOpen = [&](const std::string& opened) {
                if (opened == path && ++opens >= 3 && c.writtenSince) Write(path, whole, 0600);
            };
            EXPECT_EQ(other.Load(), other.Loaded('o'));
        }
        ::close(holder);
        EXPECT_GE(opens, c.held ? 2 : 3);
        EXPECT_EQ(fs::exists(path), c.stays);
        if (c.writtenSince) {
            EXPECT_EQ(Read(path), whole);
            EXPECT_EQ(set.Load(), set.Loaded('o'));
            EXPECT_EQ(Contents(folder), FolderContents{});
        }
    }
}

// Whether a marker an earlier version left in the state `save` leads to that
// version's journal (under its name, or the one it was committed under)
// naming the marker's file: a save of it cut short stands there.
bool EarlierSaveStands(const EarlierVersionSave& save) {
    static const std::regex marker("KQMARK [123]\n \\d+:(\\S+) \\d+:(\\S+)\n[^]*");
    for (const auto& [name, bytes] : save.contents) {
        std::smatch found;
        if (save.secondNames.contains(name) || !std::regex_match(bytes, found, marker)) continue;
        const std::string journal = found[1], file = found[2];
        for (const std::string& at :
             {journal, platform::traces::Renamed(journal, platform::traces::Kind::Committed)}) {
            const auto stands = save.contents.find(at);
            if (stands != save.contents.end() &&
                stands->second.find(" " + std::to_string(file.size()) + ":" + file + " ") != std::string::npos &&
                stands->second.find("\nEND\n") != std::string::npos)
                return true;
        }
    }
    return false;
}

// A save of an earlier version of this program (which kept no record of its
// saves in the user's state folder) killed at any step, as that version
// left the folder: after an upgrade no record of his names it, and still
// it never keeps him from the set. Where that version's marker leads to its
// journal naming the file, the load asks, saying an earlier version made
// the save; opened as it stands the set is read as it stands, and nothing
// changes; elsewhere the set is read whole. His next save goes through.
// His old key, still in his state folder, counts for nothing.
TEST(SaveRecord, AnEarlierVersionsSaveCutShortIsToldAndNeverKeepsTheSetFromHim) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    LayDownEarlierVersionKey(home.path());
    std::map<bool, int> asked, read;  // by whether hard links were made
    for (const EarlierVersionSave& save : EarlierVersionSaves()) {
        SCOPED_TRACE("killed after step " + std::to_string(save.killedAfter.front()) +
                     (save.hardLinks ? "" : ", without hard links"));
        set.Reset('o');
        LayDown(save, set.folder);
        const FolderLook left = Look(set.folder);
        const auto loaded = LoadOrWhy(set);
        EXPECT_EQ(ChangedBesidesEmptyLeftovers(left, Look(set.folder)), "");
        if (EarlierSaveStands(save)) {
            ++asked[save.hardLinks];
            ASSERT_EQ(loaded.index(), 1u) << std::get<0>(loaded);
            const FileProblem& refused = std::get<FileProblem>(loaded);
            EXPECT_EQ(refused.kind, FileProblem::Kind::CutShort);
            EXPECT_NE(refused.reason.find(", by an earlier version of this program"), std::string::npos)
                << refused.reason;
            EXPECT_NE(refused.reason.find(": " + kEarlierVersion + ". " + kCannotTell), std::string::npos)
                << refused.reason;
            const FolderLook before = Look(set.folder);
            EXPECT_EQ(LoadSaying(set, true), set.ReadNow());
            EXPECT_EQ(Look(set.folder), before);
        } else {
            ++read[save.hardLinks];
            ExpectReadWhole(loaded, set);
        }
        ExpectSavedAgain(set);
    }
    for (const bool links : {true, false}) {
        EXPECT_GT(asked[links], 10) << links;
        EXPECT_GT(read[links], 0) << links;
    }
}

// A record of the version before this one, which named no file by which
// file it is, counts as none and goes; the markers of its save, which it
// would have finished, then tell of a save cut short that nothing of his
// finishes, and the set opens as it stands at his word. His next save
// goes through.
TEST(SaveRecord, ARecordOfTheVersionBeforeCountsAsNoneAndGoes) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    using namespace earlier_journals;
    // The id of its save: the one its journal (JournalText) begins with.
    const std::string id = "0123456789abcdef0123456789abcdef";
    // Its save was killed once the new a.fre went in: the old files kept
    // under backup names, the new a.ted and a.dat still temporary files.
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < set.names.size(); ++i) {
        const std::string n = std::to_string(i + 1), name = set.names[i];
        entries.push_back({name, ".kq-77-" + n + ".tmp", ".kq-77-" + n + ".bak", "-", "-"});
        ASSERT_EQ(::link((set.folder + "/" + name).c_str(), (set.folder + "/.kq-77-" + n + ".bak").c_str()), 0);
        set.TempDirWrite(platform::traces::NameOf(platform::traces::MarkerOf(set.folder + "/" + name)),
                         EarlierMarker(".kq-77-9.jnl", name));
    }
    const std::string journal =
        JournalText(entries, 7,
                    {"earlier-host", "0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef",
                     "pid:[4026531836]", 77, 1001});
    set.TempDirWrite(".kq-77-9.jnl", journal);
    const FolderContents fresh = set.Version('n');
    for (std::size_t i = 1; i < set.names.size(); ++i)
        set.TempDirWrite(".kq-77-" + std::to_string(i + 1) + ".tmp", fresh.at(set.names[i]));
    fs::remove(set.folder + "/a.fre");
    set.TempDirWrite("a.fre", fresh.at("a.fre"));
    const std::string record = home.path() + "/kq314/" + id + ".save";
    Write(record,
          "KQRECORD 1\n" + Field(id) + Field(set.folder) + Field("-") + Field(".kq-77-9.jnl") + Field(journal) + "\n",
          0600);

    const FolderLook before = Look(set.folder);
    const auto loaded = LoadOrWhy(set);
    EXPECT_FALSE(fs::exists(record)) << "it is no record of this version's";
    ASSERT_EQ(loaded.index(), 1u) << std::get<0>(loaded);
    const FileProblem& refused = std::get<FileProblem>(loaded);
    EXPECT_EQ(refused.kind, FileProblem::Kind::CutShort);
    EXPECT_TRUE(refused.reason.starts_with("A save of a.fre, a.ted and a.dat was cut short")) << refused.reason;
    EXPECT_NE(refused.reason.find("that save was made by an earlier version of this program"), std::string::npos)
        << refused.reason;
    EXPECT_EQ(Look(set.folder), before);
    EXPECT_EQ(LoadSaying(set, true), set.ReadNow());
    EXPECT_EQ(Look(set.folder), before);
    EXPECT_EQ(set.Save('b'), "");
    EXPECT_EQ(LoadSaying(set), set.Loaded('b'));
}

// On a stick that keeps no owners nothing tells whose a file is, so what a
// load or a save says of a save cut short there names no owner, whoever
// the stick shows as its files': a save of his whose record is lost is his
// own to be told of, and his next save replaces its markers.
TEST(SaveRecord, OnAStickThatKeepsNoOwnersAMessageNamesNoOwner) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    const std::string other = platform::traces::UserName(::geteuid() + 1);
    const Seam stick = [](FaultyFileSystem& f) {
        f.MountOwner(::geteuid() + 1);
        f.MountMode(0755);
    };
    struct Case {
        const char* what;
        std::function<void()> cut;
    };
    const Case cases[] = {
        {"killed before its renames", [&] { ASSERT_TRUE(SaveDyingBeforeItsRenames(set)); }},
        {"killed once its first file went in", [&] { ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set, stick)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        c.cut();
        SetOfFiles::ForgetSaves();
        FaultyFileSystem seam;
        stick(seam);
        const std::string loaded = LoadSaying(set);
        EXPECT_TRUE(loaded.starts_with("refused: " + set.Paths().front() + ": A save of a.fre, a.ted and a.dat was cut "
                                       "short"))
            << loaded;
        EXPECT_EQ(loaded.find(other), std::string::npos) << loaded;
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
    }
}

// A marker is made empty, and written only once the record names it: a
// save killed before it wrote the marker, or while it did, leaves one empty
// or written in part. Such a marker of his says nothing to a load, which
// reads the set no step before it changed, and his next save replaces it;
// so too on a stick that shows every file as another user's. Another
// user's such file, where the folder keeps owners, is named and stays.
TEST(SaveRecord, AMarkerASaveLeftEmptyOrHalfWrittenSaysNothingAndIsReplacedByTheNext) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    // The first marker the save makes, the step that makes it and the one
    // that writes it: the first write once the record is made whole.
    std::string marker, file;
    int opened = 0, written = 0;
    {
        FaultyFileSystem counting;
        ASSERT_EQ(set.Save('n'), "");
        int whole = 0;
        for (const std::string& line : counting.log) {
            if (!opened && line.find(": open ") != std::string::npos && line.ends_with(".mrk")) {
                opened = std::stoi(line);
                marker = line.substr(line.find(": open ") + 7);
            } else if (opened && line.ends_with(": write")) {
                if (!whole) whole = std::stoi(line);
                else if (!written) written = std::stoi(line);
            }
        }
        for (const std::string& name : set.names)
            if (platform::traces::MarkerOf(set.folder + "/" + name) == marker) file = name;
        set.Reset('o');
    }
    ASSERT_FALSE(file.empty());
    ASSERT_GT(written, opened);
    struct Case {
        const char* what;
        int dieAfter;
        std::size_t keep = std::string::npos;  // bytes of the marker left
        Seam shows = {};
        bool another = false;
    };
    const Case cases[] = {
        {"killed once it made the marker", opened},
        {"killed once it wrote the marker, cut to half", written, 10},
        {"killed once it wrote the marker, cut to its first line", written, 9},
        {"on a stick that shows every file as another user's", opened, std::string::npos, kStickOfAnother},
        {"another user's, where the folder keeps owners", opened, std::string::npos,
         [&](FaultyFileSystem& f) { f.ForeignOwner(marker); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfter(set, c.dieAfter));
        // Nothing of his record is left to tell: only the marker speaks.
        SetOfFiles::ForgetSaves();
        ASSERT_TRUE(fs::exists(marker));
        if (c.keep != std::string::npos) {
            ASSERT_GT(fs::file_size(marker), c.keep);
            fs::resize_file(marker, c.keep);
        }
        FaultyFileSystem seam;
        if (c.shows) c.shows(seam);
        EXPECT_EQ(LoadSaying(set), set.Loaded('o'));
        if (c.another) {
            // An empty one goes with the load unless it is another's.
            ASSERT_TRUE(fs::exists(marker));
            const FolderContents left = Contents(set.folder);
            EXPECT_EQ(set.Save('b'), marker + ": A file of " + platform::traces::UserName(::geteuid() + 1) +
                                         "'s stands where the save marker of " + file + " goes; nothing was changed");
            EXPECT_EQ(Contents(set.folder), left);
            continue;
        }
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
        EXPECT_FALSE(fs::exists(marker));
    }
}

// Run under sudo, the program makes the state folder, and every folder on
// its way it has to make, with the ids of the user who ran it, and his
// records in it: a kill at any step of a save leaves nothing of the
// superuser's in his state path, so his own runs keep their records there
// and finish his saves cut short.
TEST(SaveRecord, UnderSudoTheStateFolderAndRecordsAreHisWhereverASaveIsKilled_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as sudo runs the program";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string home = dir.file("home");
    const std::string state = home + "/made/state";
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ChildProcess his([&](int, ChildProcess::Parent&) -> std::string {
        if (!BecomeNobody()) return "still the superuser";
        const ScopedStateHome same(std::optional<std::string>{state});
        // A save of his own cut short between its renames is finished by his
        // own next load.
        if (!SaveDyingAfterItsFirstFileWentIn(set)) return "not cut short";
        return set.Load();
    });
    const std::string nobodys = "of " + std::to_string(kNobody) + ":" + std::to_string(kNoGroup);
    int recorded = 0;
    for (int n = 0;; ++n) {
        SCOPED_TRACE("the save under sudo killed after step " + std::to_string(n));
        fs::remove_all(home);
        fs::create_directory(home);
        ASSERT_EQ(::chown(home.c_str(), kNobody, kNoGroup), 0);
        ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
        ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
        bool cutShort = false;
        {
            const ScopedStateHome at(std::optional<std::string>{state});
            const ScopedSudo sudo(kNobody, kNoGroup);
            cutShort = SaveDyingAfter(set, n);
        }
        for (const std::string& folder : {home + "/made", home + "/made/state", state + "/kq314"}) {
            const std::string whose = Whose(folder);
            EXPECT_TRUE(whose == "nothing" || whose == "folder 700 " + nobodys) << folder << ": " << whose;
        }
        for (const auto& [name, bytes] : RecordsIn(state)) {
            ++recorded;
            EXPECT_EQ(Whose(state + "/kq314/" + name), "file 600 " + nobodys) << name;
        }
        for (const auto& [name, bytes] : Contents(set.folder))
            EXPECT_EQ(Whose(set.folder + "/" + name).substr(Whose(set.folder + "/" + name).find(" of ")),
                      " " + nobodys)
                << name;
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
        EXPECT_EQ(his.Run(0), set.Loaded('o'));
        if (!cutShort) break;
    }
    EXPECT_GT(recorded, 0);
}

// Under sudo a load's clearing is the user's too: what his own run could not
// remove (an empty leftover of his in a folder of the superuser's he may
// only read) stays, and the set is read all the same; where he may write
// the folder, it goes. Nor does it write in such a folder as the superuser
// to tell whose a marker beside a set is: asking the folder whether it
// keeps owners is his step too.
TEST(SaveRecord, UnderSudoALoadRemovesOnlyWhatTheUserCould_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as sudo runs the program";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set = SetIn(dir);
    const std::string stray = set.folder + "/.kq-1-1.tmp";
    dir.write("set/.kq-1-1.tmp", "");
    for (const std::string& path : set.Paths()) ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chown(stray.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(set.folder.c_str(), 0755), 0);
    const ScopedStateHome state(ScopedStateHome::OwnedBy{kNobody});
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
    }
    EXPECT_TRUE(fs::exists(stray)) << "his own run could not have removed it";

    const SetOfFiles copy{dir.file("copy")};
    fs::create_directory(copy.folder);
    copy.Reset('o');
    {
        const ScopedStateHome theirs;
        ASSERT_TRUE(SaveDyingBeforeItsRenames(copy));
    }
    for (const auto& [name, bytes] : Contents(copy.folder))
        ASSERT_EQ(::chown((copy.folder + "/" + name).c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(copy.folder.c_str(), 0755), 0);
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        FaultyFileSystem watching;
        std::vector<std::string> asTheSuperuser;
        watching.beforeStep = [&](int) {
            if (::geteuid() == 0 && !watching.log.back().ends_with(": close"))
                asTheSuperuser.push_back(watching.log.back());
        };
        const std::string loaded = LoadSaying(copy);
        EXPECT_TRUE(loaded.starts_with("refused: " + copy.Paths().front() + ": A save of a.fre, a.ted and a.dat was "
                                       "cut short"))
            << loaded;
        EXPECT_NE(loaded.find(HisSave("user 4321")), std::string::npos)
            << loaded;
        EXPECT_EQ(asTheSuperuser, std::vector<std::string>{});
    }
    ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
    }
    EXPECT_FALSE(fs::exists(stray));
}

// Where no state folder is named, it is kept under the home the system's
// list of users gives the user the program acts for, not the one the
// environment names (under sudo, often the superuser's). The list is the
// test's own, in a mount namespace of its own, so that no real home is
// touched.
TEST(SaveRecord, WithoutAStateFolderItIsKeptInTheHomeTheListOfUsersGives_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give a user a home of the test's";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string home = dir.file("home/nobody");
    fs::create_directories(home);
    ASSERT_EQ(::chown(dir.file("home").c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNoGroup), 0);
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
    std::string others;
    {
        std::istringstream list(Read("/etc/passwd"));
        for (std::string line; std::getline(list, line);)
            if (line.find(":" + std::to_string(kNobody) + ":") == std::string::npos) others += line + "\n";
    }
    const std::string passwd =
        dir.write("passwd", others + "nobody:x:65534:65534:nobody:" + home + ":/usr/sbin/nologin\n");
    ASSERT_EQ(::chmod(passwd.c_str(), 0644), 0);
    ChildProcess child([&](int, ChildProcess::Parent&) -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
            return "no mounts here";
        const ScopedStateHome none(std::nullopt);
        ::setenv("HOME", dir.file("not-this-home").c_str(), 1);
        const ScopedSudo sudo(kNobody, kNoGroup);
        const std::string saved = set.Save('n');
        const auto unkept = platform::traces::TakeUnkeptStateNotice();
        return saved + (unkept ? unkept->Text() : "");
    });
    const std::string saved = child.Run(0);
    if (saved == "no mounts here") GTEST_SKIP() << "this system lets no test mount a file";
    EXPECT_EQ(saved, "");
    const std::string nobodys = "of " + std::to_string(kNobody) + ":" + std::to_string(kNoGroup);
    for (const std::string& folder : {home + "/.local", home + "/.local/state", home + "/.local/state/kq314"})
        EXPECT_EQ(Whose(folder), "folder 700 " + nobodys) << folder;
    EXPECT_EQ(Whose(dir.file("not-this-home")), "nothing");
}

// A state folder that others may use holds no record of his: whoever may
// write there could plant one, or learn where his sets are. It is left as
// it is, the user is told once why, and the saves go on unrecorded.
TEST(SaveRecord, AStateFolderOthersMayUseHoldsNoRecordAndSavesGoOn) {
    const std::string me = platform::traces::UserName(::geteuid());
    struct Case {
        const char* what;
        mode_t mode;
    };
    const std::string notHis = ": This folder is not " + me + "'s alone, so no record of his saves is kept in it";
    const Case cases[] = {
        {"a folder its group may search", 0710},
        {"a folder others may read", 0704},
        {"a folder anyone may write", 0777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string state = dir.file("state");
        fs::create_directories(state + "/kq314");
        ::chmod((state + "/kq314").c_str(), c.mode);
        const std::string was = Whose(state + "/kq314");
        const ScopedStateHome home(std::optional<std::string>{state});
        const SetOfFiles set = SetIn(dir);
        EXPECT_EQ(set.Save('n'), "");
        const auto notice = platform::traces::TakeUnkeptStateNotice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->Text(), state + "/kq314" + notHis);
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_FALSE(platform::traces::TakeUnkeptStateNotice()) << "told once a run";
        EXPECT_EQ(Whose(state + "/kq314"), was);
        EXPECT_EQ(Contents(state + "/kq314"), FolderContents{});
    }
}

}  // namespace
