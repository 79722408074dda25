// Nothing found beside a set moves a file of it: only the user's record of a
// save does, and only the files that save made, known by the names it gave
// them and by which files they are, while they are still his. A copy of a
// save's temporary file, backup or marker put back after the save ended,
// another folder put at the set's path, a file of the user's that another
// user may write linked in at a trace's name, another user's marker, an
// earlier version's journal: none of them is carried out, at the user's word
// or without it. A load says what stands and asks where a save of his was
// cut short and no record of his finishes it; another user's marker beside
// his own files never keeps him from them, and refuses only a save that
// needs its name. Whatever stands at a marker's name is untrusted input:
// never followed or opened, named at once when it is in a save's way, and
// what changes between a look at it and the open that follows is not taken
// for what was looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "EarlierJournals.h"
#include "EarlierVersionSaves.h"
#include "FaultyFileSystem.h"
#include "FileAttributes.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SaveMessageTexts.h"
#include "SavedSet.h"
#include "ScopedStateHome.h"
#include "TempDir.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/SaveMarkers.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;
namespace traces = platform::traces;
using platform::FileProblem;
using traces::Kind;
using namespace earlier_journals;

// Two users of one machine, where the tests run as the superuser, and a
// group of theirs that no account needs to have.
constexpr uid_t kUser = 65533, kOther = 65534;
constexpr gid_t kTeam = 4242;

bool Superuser() { return ::geteuid() == 0; }

// Whom FaultyFileSystem::ForeignOwner shows as a file's owner.
std::string Bob() { return traces::UserName(::geteuid() + 1); }

// The name of the marker beside a file named `name`.
std::string MarkerName(const std::string& name) { return traces::NameOf(traces::MarkerOf("/" + name)); }

// How a message that tells of a save cut short names a program of this
// machine.
const std::string kThisProgramHere = "this program on this machine";

// What a marker of this version beside `target` holds: it names the file
// by its name alone.
std::string MarkerBytes(const std::string& target, const traces::Writer& writer = GoneWriter()) {
    const std::vector<uint8_t> bytes = traces::EncodeMarker(target, writer);
    return {bytes.begin(), bytes.end()};
}

nlink_t LinksOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

// How many records of saves stand in this user's state folder, which each
// test makes afresh.
int RecordsLeft() {
    int left = 0;
    for (const auto& [name, bytes] : RecordsIn(std::getenv("XDG_STATE_HOME")))
        left += fs::path(name).extension() == ".save";
    return left;
}

// What a load says where a save was cut short that nothing of the user's
// finishes: when and by which program (`written`), and why his record of it
// is not there, or whose save it was.
std::string NoRecord(const std::string& set, const std::string& written, const std::string& why) {
    return "A save of " + set + " was cut short" + written + ". " + Me() +
           "'s record of that save is not in his state folder (" + StateFolder() + "): " + why + ". " + kCannotTell;
}
std::string TheirSave(const std::string& set, const std::string& written, const std::string& whose) {
    return "A save of " + set + " was cut short" + written + ". " + HisSave(whose) + " " + kCannotTell;
}

// A refusal with its kind: "refused", "cut short" (the set may be read as
// it stands at the user's word) or "elsewhere" (a save under another name
// would go).
std::string Refusal(const FileProblem& problem) {
    using K = FileProblem::Kind;
    const char* kind = problem.kind == K::CutShort        ? "cut short"
                       : problem.kind == K::SaveElsewhere ? "elsewhere"
                                                          : "refused";
    return std::string(kind) + ": " + problem.Text();
}

// What a load of `files` reads ("<bytes>;" each), then each line it says of
// what it left alone beside them; or why it was refused. With `asItStands`,
// the user said to open a set a save cut short as it stands.
std::string LoadSet(const std::vector<std::string>& files, bool asItStands = false) {
    std::vector<FileProblem> leftAlone;
    const auto read = platform::ReadSteadily(
        files,
        [&] {
            std::string out;
            for (const std::string& f : files) out += ReadWithoutWaiting(f) + ";";
            return out;
        },
        &leftAlone, asItStands);
    if (const auto* refused = std::get_if<FileProblem>(&read)) return Refusal(*refused);
    std::string out = std::get<std::string>(read);
    for (const FileProblem& line : leftAlone) out += "\n" + line.Text();
    return out;
}

// Whether a load (`loaded`) of `files`, cfg.dat and cfg.fre, asks about a
// save of them cut short.
bool AsksAbout(const std::string& loaded, const std::vector<std::string>& files) {
    return loaded.starts_with("cut short: " + files[0] + ": A save of cfg.dat and cfg.fre was cut short");
}

using BytesOf = std::function<std::string(const std::string& file)>;
// Saves `bytes` into each of `files`: "" when saved, else why not.
std::string SaveAll(const std::vector<std::string>& files, const BytesOf& bytes) {
    platform::StagedFiles save;
    bool saved = save.Reserve(files);
    for (const std::string& file : files) saved = saved && save.Stage(file, Bytes(bytes(file)));
    saved = saved && save.Commit();
    return saved ? "" : save.Problem() ? Refusal(*save.Problem()) : "not saved";
}
// "new <name>" into each.
std::string SaveSet(const std::vector<std::string>& files) {
    return SaveAll(files, [](const std::string& file) { return "new " + traces::NameOf(file); });
}
// "saved <name>" into each: what the save that is cut short writes, and
// what the user's next save writes again.
std::string Saved(const std::string& file) { return "saved " + traces::NameOf(file); }

// Saves `bytes` into `files`, killed just after the first step `at` holds
// for, given the steps so far; `meanwhile` is told of each step before it
// is taken. Whether the kill came.
using StepsSoFar = std::function<bool(const std::vector<std::string>& steps)>;
bool SaveKilled(const std::vector<std::string>& files, const BytesOf& bytes, const StepsSoFar& at,
                const std::function<void(const std::string& step)>& meanwhile = {}) {
    FaultyFileSystem seam;
    // From the start, what the save records names a program that has ended.
    seam.DieAfter(INT_MAX - 1);
    bool killed = false;
    seam.beforeStep = [&](int step) {
        if (meanwhile) meanwhile(seam.log.back());
        if (!killed && at(seam.log)) {
            killed = true;
            seam.DieAfter(step);
        }
    };
    SaveAll(files, bytes);
    return killed;
}
bool Renames(const std::string& step, const std::string& to) {
    return step.find(": rename ") != std::string::npos && step.ends_with(" -> " + to);
}
// Once `file`'s new file went in.
StepsSoFar AfterItsRenameOf(const std::string& file) {
    return [file](const std::vector<std::string>& steps) { return Renames(steps.back(), file); };
}
// Once every new file went in, before the save was committed: the last of
// `files` is renamed last.
StepsSoFar AfterItsRenames(const std::vector<std::string>& files) { return AfterItsRenameOf(files.back()); }
// Once it was committed: the first write after its renames, in its record.
StepsSoFar AfterItsCommit(const std::vector<std::string>& files) {
    return [last = files.back()](const std::vector<std::string>& steps) {
        return steps.back().ends_with(": write") &&
               std::any_of(steps.begin(), steps.end(), [&](const std::string& s) { return Renames(s, last); });
    };
}

// What is planted at a name in the test's folder.
struct Plant {
    enum class As { File, Link, HardLink, Pipe, Folder };
    std::string path;
    std::string bytes;  // a file's bytes, a link's target, a hard link's other name
    As as = As::File;
};
Plant LinkAt(std::string path, std::string target) { return {std::move(path), std::move(target), Plant::As::Link}; }
Plant HardLinkAt(std::string path, std::string other) {
    return {std::move(path), std::move(other), Plant::As::HardLink};
}
Plant PipeAt(std::string path) { return {std::move(path), "", Plant::As::Pipe}; }
Plant FolderAt(std::string path) { return {std::move(path), "", Plant::As::Folder}; }

// A set cfg.dat + cfg.fre, a file beside it and one in another folder, with
// whatever a case plants among them. The records of saves it leaves in the
// user's state folder go with it: a folder made later may be given the same
// device and inode, and so be taken for this one.
struct PlantedFolder {
    TempDir dir;
    explicit PlantedFolder(const std::vector<Plant>& plants = {}) {
        dir.write("set/cfg.dat", "data");
        dir.write("set/cfg.fre", "channels");
        dir.write("set/notes.txt", "keep me");
        dir.write("other/notes.txt", "keep me too");
        for (const Plant& p : plants) {
            const std::string path = dir.file(p.path);
            switch (p.as) {
                case Plant::As::File:
                    dir.write(p.path, p.bytes);
                    break;
                case Plant::As::Link:
                    fs::create_symlink(p.bytes, path);
                    break;
                case Plant::As::HardLink:
                    fs::create_hard_link(dir.file(p.bytes), path);
                    break;
                case Plant::As::Pipe:
                    ::mkfifo(path.c_str(), 0644);
                    break;
                case Plant::As::Folder:
                    fs::create_directory(path);
                    break;
            }
        }
    }
    ~PlantedFolder() { SetOfFiles::ForgetSaves(); }
    PlantedFolder(const PlantedFolder&) = delete;
    PlantedFolder& operator=(const PlantedFolder&) = delete;

    std::string In(const std::string& name) const { return dir.file("set/" + name); }
    std::vector<std::string> Files() const { return {In("cfg.dat"), In("cfg.fre")}; }
    std::string Load(bool asItStands = false) const { return LoadSet(Files(), asItStands); }
    std::string Save() const { return SaveSet(Files()); }
    // `text` with "<set>" as the set's folder.
    std::string Filled(std::string text) const {
        for (auto at = text.find("<set>"); at != std::string::npos; at = text.find("<set>"))
            text.replace(at, 5, dir.file("set"));
        return text;
    }
    FolderContents Everything() const {
        FolderContents all;
        for (const char* folder : {"set", "other"})
            for (const auto& [name, bytes] : Contents(dir.file(folder))) all[std::string(folder) + "/" + name] = bytes;
        return all;
    }
};

// Another user's journal of an earlier version.
const std::string kTheirJournal = ".kq-1-3.jnl";

// Makes this process (a ChildProcess's) the user `user`, also of the group
// kTeam, his program keeping the records of his saves in `state`; whether
// it is him.
bool Become(uid_t user, const std::string& state) {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    traces::ForgetSaveState();
    if (::geteuid() == user) return true;
    const gid_t groups[] = {kTeam};
    return ::setgroups(1, groups) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
}

// What one user does, step by step, each step told a message and answering
// with a text. Where the tests run as the superuser, every step is taken in
// a process of that user's own, with his ids and a state folder of his in
// `dir`; else here, as the user running the tests, in the state folder the
// test gave.
class User {
public:
    using Step = std::function<std::string(const std::string& message)>;
    User(uid_t user, const TempDir& dir, std::vector<Step> steps) : steps_(std::move(steps)) {
        if (!Superuser()) return;
        const std::string state = dir.file("state-" + std::to_string(user));
        fs::create_directory(state);
        if (::chown(state.c_str(), user, user) != 0 || ::chmod(state.c_str(), 0700) != 0) std::abort();
        child_.emplace([this, user, state](int step, ChildProcess::Parent& parent) -> std::string {
            const std::string message = parent.Receive();
            if (!Become(user, state)) return "still the superuser";
            return steps_[static_cast<std::size_t>(step)](message);
        });
    }
    std::string Take(int step, const std::string& message = "") {
        if (!child_) return steps_[static_cast<std::size_t>(step)](message);
        child_->Start(step);
        child_->Send(message);
        return child_->Receive();
    }

private:
    std::vector<Step> steps_;
    std::optional<ChildProcess> child_;
};

// A set of the user's first save, in a shared folder with the sticky bit:
// the save is killed once its new files went in, before its commit, and his
// record of it stays in the state folder that run used. His next runs use
// another state folder (sudo's clears XDG_STATE_HOME; or one put back from
// a copy): the load asks, and his next save replaces his markers and writes
// the same set again. Meanwhile a copy of a temporary file, backup or
// marker of the save cut short, taken while it stood, is put back: another
// user's, or his own (another file, though it holds the same bytes). A run
// with the first state folder finds the old record: it counts none of them
// as its save's, so it removes nothing of the set (which holds what the
// record's new files held) and goes; a copy it did not make stays. The
// same with nothing put back, and with a copy of the whole folder, taken
// while the save's traces stood, put at the set's path. Where the save
// replaced a set, its backups that stand go with its record, unless they
// are another user's now.
TEST(PlantedTraces, AStaleRecordTakesNoCopyPutBackForAFileItsSaveMade) {
    struct Case {
        const char* what;
        bool over = false;                         // the save replaced files that stood, else it made the set
        std::optional<Kind> putBack = {};          // the kind of trace whose copies are put back
        bool foreign = false;                      // they are put back as another user's files
        bool tidied = false;                       // the user removed the backups that save left first
        bool givenAway = false;                    // the backups that save left are another user's now
        bool folder = false;                       // a copy of the folder is put at the set's path
        enum { Reads, Says, Asks } loads = Reads;  // Says: reads, and says whose markers stand
    };
    const Case cases[] = {
        {.what = "nothing put back"},
        {.what = "his own copies of its temporary files", .putBack = Kind::Temp},
        {.what = "another user's copies of its temporary files", .putBack = Kind::Temp, .foreign = true},
        {.what = "his own copies of its markers", .putBack = Kind::Marker, .loads = Case::Asks},
        {.what = "another user's copies of its markers", .putBack = Kind::Marker, .foreign = true, .loads = Case::Says},
        {.what = "over a set, nothing put back", .over = true},
        {.what = "over a set, his own copies of its backups once he removed them",
         .over = true,
         .putBack = Kind::Backup,
         .tidied = true},
        {.what = "over a set, another user's copies of its backups once he removed them",
         .over = true,
         .putBack = Kind::Backup,
         .foreign = true,
         .tidied = true},
        {.what = "over a set, its own backups, another user's now", .over = true, .givenAway = true},
        {.what = "a copy of the folder taken while its traces stood, at the set's path",
         .folder = true,
         .loads = Case::Asks},
    };
    const std::string others = Superuser() ? traces::UserName(kOther) : Bob();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedStateHome first;
        TempDir dir;
        dir.write("set/notes.txt", "keep me");
        if (c.over) {
            dir.write("set/cfg.dat", "data");
            dir.write("set/cfg.fre", "channels");
        }
        ASSERT_EQ(::chmod(dir.file("set").c_str(), 01777), 0);
        fs::create_directory(dir.file("copies"));
        const std::string set = dir.file("set");
        const std::vector<std::string> files{set + "/cfg.dat", set + "/cfg.fre"};
        // Copies made while the originals stand are other files, whatever
        // numbers the system hands out later.
        std::map<std::string, std::string> copies;
        const auto copy = [&](const std::string& path) {
            const std::string to = dir.file("copies/" + traces::NameOf(path));
            fs::copy_file(path, to, fs::copy_options::overwrite_existing);
            copies[traces::NameOf(path)] = to;
        };
        // A temporary file stands until it is renamed over its file.
        ASSERT_TRUE(SaveKilled(files, Saved, AfterItsRenames(files), [&](const std::string& step) {
            const auto rename = step.find(": rename "), to = step.find(" -> ");
            if (rename == std::string::npos || to == std::string::npos) return;
            const std::string from = step.substr(rename + 9, to - rename - 9);
            if (traces::KindOf(traces::NameOf(from)) == Kind::Temp) copy(from);
        }));
        for (const auto& [name, bytes] : Contents(set))
            if (const auto kind = traces::KindOf(name); kind == Kind::Marker || kind == Kind::Backup)
                copy(set + "/" + name);
        if (c.folder) fs::copy(set, dir.file("copy"), fs::copy_options::recursive);
        ASSERT_EQ(RecordsLeft(), 1);
        {
            const ScopedStateHome second;
            EXPECT_TRUE(AsksAbout(LoadSet(files), files));
            ASSERT_EQ(SaveAll(files, Saved), "");
            EXPECT_EQ(RecordsLeft(), 0);
        }
        if (c.tidied)
            for (const auto& [name, bytes] : Contents(set))
                if (traces::KindOf(name) == Kind::Backup) fs::remove(set + "/" + name);
        if (c.folder) {
            fs::rename(set, dir.file("moved"));
            fs::rename(dir.file("copy"), set);
        }
        // Another user's in fact where the tests run as the superuser, else
        // as the file system shows it.
        FaultyFileSystem seam;
        const auto giveAway = [&](const std::string& name) {
            if (Superuser())
                ASSERT_EQ(::chown((set + "/" + name).c_str(), kOther, kOther), 0);
            else
                seam.ForeignOwner(name);
        };
        for (const auto& [name, bytes] : Contents(set))
            if (c.givenAway && traces::KindOf(name) == Kind::Backup) giveAway(name);
        std::size_t putBack = 0;
        for (const auto& [name, path] : copies) {
            if (!c.putBack || traces::KindOf(name) != *c.putBack) continue;
            fs::rename(path, set + "/" + name);
            ++putBack;
            if (c.foreign) giveAway(name);
        }
        EXPECT_EQ(putBack, c.putBack ? 2u : 0u);
        FolderContents before = Contents(set);
        const ino_t data = InodeOf(files[0]), channels = InodeOf(files[1]);
        const std::string reads = "saved cfg.dat;saved cfg.fre;";
        const std::string loaded = LoadSet(files);
        if (c.loads == Case::Asks)
            EXPECT_TRUE(AsksAbout(loaded, files)) << loaded;
        else if (c.loads == Case::Says)
            EXPECT_EQ(loaded, reads + "\n" + files[0] + ": " + LeftAlone("cfg.dat", others) + "\n" + files[0] + ": " +
                                  LeftAlone("cfg.fre", others));
        else
            EXPECT_EQ(loaded, reads);
        EXPECT_EQ(RecordsLeft(), 0);
        // Its own backups go with it, while they are his, and nothing else.
        if (c.over && !c.tidied && !c.givenAway)
            std::erase_if(before, [](const auto& e) { return traces::KindOf(e.first) == Kind::Backup; });
        EXPECT_EQ(Contents(set), before);
        EXPECT_EQ(InodeOf(files[0]), data);
        EXPECT_EQ(InodeOf(files[1]), channels);
        EXPECT_EQ(LoadSet(files, true).substr(0, reads.size()), reads);
    }
}

// The user shares a set (shr.dat, shr.fre) with another user who may write
// it (by an entry of its access control lists, else by their group), in a
// shared folder with the sticky bit where his other set, cfg, also stands.
// The other user writes bytes he chose into shr.fre and a marker of
// cfg.dat's into shr.dat, then links them beside cfg at a backup's, a
// temporary file's and a marker's names: files of the user's own, linked in
// by another. A load of cfg changes no file of it and leaves the linked
// files as they were (bytes and names), without a question and at the user's
// word alike; a file of his at a marker's name that reads as a marker tells
// of a save of his cut short, as any marker of his does, and the load asks,
// changing nothing (what stands at a marker's name tells, and never moves a
// file). His save of cfg afterwards writes it whole, and never makes cfg.fre
// a second name of shr.fre. Where a save of cfg of his was cut short and its
// backup of cfg.fre was lost, shr.fre linked at that backup's name, holding
// what cfg.fre held, is not that backup (it is another file): his record
// cannot finish the save, says so, and changes nothing. Without the
// superuser the user links his own files in himself.
TEST(PlantedTraces, FilesAnotherUserMayWriteLinkedAtTraceNamesNeverGoIntoTheSet) {
    const ScopedStateHome state;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string team = dir.file("team");
    const std::vector<std::string> cfg{team + "/cfg.dat", team + "/cfg.fre"};
    const std::string sharedData = team + "/shr.dat", sharedChannels = team + "/shr.fre";
    const std::string backup = ".kq-1-2.bak", temp = ".kq-1-1.tmp";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // a shared file, and the name it is linked at
        bool recorded = false;  // a save of cfg cut short, its backup of cfg.fre lost and shr.fre linked there
        bool tells = false;     // a file of his that reads as a marker of cfg.dat stands at its name
    };
    const Case cases[] = {
        {"shr.fre at a backup's name", {{"shr.fre", backup}}},
        {"shr.fre at a temporary file's name", {{"shr.fre", temp}}},
        {"shr.dat, holding a marker of cfg.dat, at that marker's name", {{"shr.dat", MarkerName("cfg.dat")}}, false,
         true},
        {"shr.fre at cfg.fre's marker's name", {{"shr.fre", MarkerName("cfg.fre")}}},
        {"all at once", {{"shr.fre", backup}, {"shr.fre", temp}, {"shr.dat", MarkerName("cfg.dat")}}, false, true},
        {"shr.fre at the name of a lost backup of a save of his cut short", {}, true},
    };
    std::vector<User::Step> plants;
    for (std::size_t row = 0; row < std::size(cases); ++row)
        plants.push_back([&, row](const std::string& lostBackup) -> std::string {
            const Case& c = cases[row];
            std::ofstream(sharedChannels, std::ios::binary | std::ios::trunc)
                << (c.recorded ? "channels" : "his channels");
            std::ofstream(sharedData, std::ios::binary | std::ios::trunc) << MarkerBytes(cfg[0]);
            std::vector<std::pair<std::string, std::string>> links = c.links;
            if (c.recorded) links.emplace_back("shr.fre", lostBackup);
            for (const auto& [shared, at] : links)
                if (::link((team + "/" + shared).c_str(), (team + "/" + at).c_str()) != 0)
                    return at + ": " + std::strerror(errno);
            return "planted";
        });
    User other(kOther, dir, plants);
    enum { kKill, kLoad, kLoadAsItStands, kSave, kRecordsLeft };
    const std::vector<User::Step> his = {
        [&](const std::string&) { return SaveKilled(cfg, Saved, AfterItsRenames(cfg)) ? "killed" : "not killed"; },
        [&](const std::string&) { return LoadSet(cfg); },
        [&](const std::string&) { return LoadSet(cfg, true); },
        [&](const std::string&) { return SaveSet(cfg); },
        [&](const std::string&) { return std::to_string(RecordsLeft()); },
    };
    User user(kUser, dir, his);
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        fs::remove_all(team);
        fs::create_directory(team);
        ASSERT_EQ(::chmod(team.c_str(), 01777), 0);
        for (const auto& [name, bytes] : FolderContents{{"cfg.dat", "data"},
                                                        {"cfg.fre", "channels"},
                                                        {"shr.dat", "shared data"},
                                                        {"shr.fre", "shared channels"}}) {
            const std::string path = dir.write("team/" + name, bytes);
            if (!Superuser()) continue;
            ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
            if (!name.starts_with("shr.")) continue;
            // Shared by an entry of its list, or by the group where the file
            // system keeps no lists.
            if (!SetAccessList(path, "user::rw-,user:65534:rw-,group::r--,mask::rw-,other::r--")) {
                ASSERT_EQ(::chown(path.c_str(), kUser, kTeam), 0);
                ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
            }
        }
        std::string lost;
        if (c.recorded) {
            ASSERT_EQ(user.Take(kKill), "killed");
            for (const auto& [name, bytes] : Contents(team))
                if (traces::KindOf(name) == Kind::Backup && bytes == "channels") lost = name;
            ASSERT_FALSE(lost.empty());
            fs::remove(team + "/" + lost);
        }
        ASSERT_EQ(other.Take(static_cast<int>(row), lost), "planted");
        const FolderContents before = Contents(team);
        const nlink_t dataLinks = LinksOf(sharedData), channelLinks = LinksOf(sharedChannels);
        const ino_t data = InodeOf(cfg[0]), channels = InodeOf(cfg[1]);
        const auto unchanged = [&](const char* after) {
            EXPECT_EQ(Contents(team), before) << after;
            EXPECT_EQ(LinksOf(sharedData), dataLinks) << after;
            EXPECT_EQ(LinksOf(sharedChannels), channelLinks) << after;
            EXPECT_EQ(InodeOf(cfg[0]), data) << after;
            EXPECT_EQ(InodeOf(cfg[1]), channels) << after;
        };
        const std::string loaded = user.Take(kLoad);
        if (c.recorded) {
            EXPECT_TRUE(AsksAbout(loaded, cfg)) << loaded;
            EXPECT_NE(loaded.find("record of it cannot finish it"), std::string::npos) << loaded;
            EXPECT_NE(loaded.find("the old contents of cfg.fre are missing"), std::string::npos) << loaded;
        } else if (c.tells) {
            EXPECT_TRUE(loaded.starts_with("cut short: " + cfg[0] + ": A save of cfg.dat was cut short")) << loaded;
            EXPECT_NE(loaded.find("record of that save is not in his state folder"), std::string::npos) << loaded;
        } else {
            EXPECT_EQ(loaded, "data;channels;");
        }
        unchanged("the load");
        EXPECT_EQ(user.Take(kLoadAsItStands), c.recorded ? "saved cfg.dat;saved cfg.fre;" : "data;channels;");
        unchanged("the load at his word");

        EXPECT_EQ(user.Take(kSave), "");
        EXPECT_EQ(ReadWithoutWaiting(cfg[0]), "new cfg.dat");
        EXPECT_EQ(ReadWithoutWaiting(cfg[1]), "new cfg.fre");
        EXPECT_NE(InodeOf(cfg[0]), InodeOf(sharedData));
        EXPECT_NE(InodeOf(cfg[1]), InodeOf(sharedChannels));
        EXPECT_EQ(LinksOf(cfg[0]), 1u);
        EXPECT_EQ(LinksOf(cfg[1]), 1u);
        EXPECT_EQ(ReadWithoutWaiting(sharedData), before.at("shr.dat"));
        EXPECT_EQ(ReadWithoutWaiting(sharedChannels), before.at("shr.fre"));
        // What was linked at a backup's or a temporary file's name is no
        // file of any save of his, and stays.
        for (const auto& [shared, at] : c.links)
            if (traces::KindOf(at) != Kind::Marker)
                EXPECT_EQ(InodeOf(team + "/" + at), InodeOf(team + "/" + shared)) << at;
        if (!c.recorded) continue;
        // The record goes once its save's files stand no more, leaving what
        // it did not make.
        EXPECT_EQ(user.Take(kLoad), "new cfg.dat;new cfg.fre;");
        EXPECT_EQ(user.Take(kRecordsLeft), "0");
        EXPECT_EQ(InodeOf(team + "/" + lost), InodeOf(sharedChannels));
        EXPECT_EQ(ReadWithoutWaiting(sharedChannels), "channels");
    }
}

// What another user left at the name of a marker beside a set of the
// user's own, and how the file system shows it.
struct ForeignMarker {
    const char* what;
    std::function<std::string(const PlantedFolder&)> bytes;
    bool says = true;      // the load says what stands there
    bool noLocks = false;  // the file system keeps no locks
    bool held = false;     // a program of the other user's holds it
};

// Such a marker beside cfg.fre keeps no load from the user, which reads the
// set and, where the file tells of a save, says what stands there; it
// refuses a save while it stands, naming it, and once it is gone the save
// goes through.
void CheckLeftAlone(const ForeignMarker& c) {
    SCOPED_TRACE(c.what);
    const std::string marker = MarkerName("cfg.fre");
    PlantedFolder folder;
    folder.dir.write("set/" + kTheirJournal,
                     JournalText({{"cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old"), Print("channels")}}, 7));
    folder.dir.write("set/" + marker, c.bytes(folder));
    // Forked before anything here takes a lock.
    ChildProcess holder([&](int, ChildProcess::Parent& parent) -> std::string {
        const int fd = ::open(folder.In(marker).c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return "not held";
        parent.Send("held");
        parent.Receive();
        ::close(fd);
        return "let go";
    });
    if (c.held) {
        holder.Start(0);
        ASSERT_EQ(holder.Receive(), "held");
    }
    const FolderContents before = folder.Everything();
    {
        FaultyFileSystem seam;
        seam.ForeignOwner(marker);
        seam.ForeignOwner(kTheirJournal);
        if (c.noLocks) seam.NoLocks();
        EXPECT_EQ(folder.Load(),
                  "data;channels;" +
                      (c.says ? "\n" + folder.In("cfg.dat") + ": " + LeftAlone("cfg.fre", Bob()) : std::string()));
        EXPECT_EQ(folder.Save(), "elsewhere: " + folder.In(marker) + ": A file of " + Bob() +
                                     "'s stands where the save marker of cfg.fre goes; nothing was changed");
        EXPECT_EQ(folder.Everything(), before);
    }
    if (c.held) {
        holder.Send("let go");
        EXPECT_EQ(holder.Receive(), "let go");
    }
    fs::remove(folder.In(marker));
    EXPECT_EQ(folder.Save(), "");
    EXPECT_EQ(folder.Load(), "new cfg.dat;new cfg.fre;");
}

// Beside a set of the user's own, another user's file at a marker's name
// (his marker of this version, an earlier version's leading to a journal of
// his, an empty one) never keeps the user's load from the set, which only
// his own saves change; it refuses only a save that needs its name, while
// it stands.
TEST(PlantedMarker, AnotherUsersMarkerBesideHisSetRefusesOnlyASaveThatNeedsItsName) {
    const ScopedStateHome state;
    const ForeignMarker cases[] = {
        {"his marker", [](const PlantedFolder& f) { return MarkerBytes(f.In("cfg.fre")); }},
        {"an earlier version's marker of his, leading to his journal",
         [](const PlantedFolder&) { return EarlierMarker(kTheirJournal, "cfg.fre"); }},
        {"an empty one", [](const PlantedFolder&) { return std::string(); }, false},
    };
    for (const ForeignMarker& c : cases) CheckLeftAlone(c);
}

// The same where his save may still be under way: held by a program of his
// that runs, or naming a program of another machine where the file system
// keeps no locks. Whatever his save does, it changes no file of the user's,
// so neither the load nor the save waits for it, or is refused for it as
// for a save of the set that may be under way.
TEST(PlantedMarker, AnotherUsersSaveThatMayStillRunKeepsNoLoadOfHisSetFromHim) {
    const ScopedStateHome state;
    const platform::ScopedLockPatience briefly{std::chrono::milliseconds(300)};
    const ForeignMarker cases[] = {
        {.what = "held by a program of his that runs",
         .bytes = [](const PlantedFolder& f) { return MarkerBytes(f.In("cfg.fre"), traces::ThisProcess()); },
         .held = true},
        {.what = "naming a program of another machine, where the file system keeps no locks",
         .bytes = [](const PlantedFolder& f) { return MarkerBytes(f.In("cfg.fre"), OnVm2()); },
         .noLocks = true},
    };
    for (const ForeignMarker& c : cases) CheckLeftAlone(c);
}

// Another user who opens a set of the owner's, with the markers of a save
// of the owner's cut short standing beside it and no record of his, is told
// truly what stands and whose save it was, and may open it as it stands;
// nothing changes, and his own save of the owner's files is refused.
TEST(PlantedMarker, AnotherUserIsToldTheOwnersSaveOfHisSetWasCutShort) {
    const ScopedStateHome owners;
    PlantedFolder folder;
    const std::vector<std::string> files = folder.Files();
    ASSERT_TRUE(SaveKilled(files, Saved, AfterItsRenameOf(files[0])));
    const ScopedStateHome his;
    FaultyFileSystem seam;
    for (const auto& [name, bytes] : Contents(folder.dir.file("set")))
        if (name != "notes.txt") seam.ForeignOwner(name);
    const FolderContents before = folder.Everything();
    EXPECT_EQ(folder.Load(), "cut short: " + files[0] + ": " +
                                 TheirSave("cfg.dat and cfg.fre",
                                           When(folder.In(MarkerName("cfg.dat"))) + ", by " + kThisProgramHere, Bob()));
    EXPECT_EQ(folder.Load(true), "saved cfg.dat;channels;");
    EXPECT_TRUE(folder.Save().starts_with("elsewhere: "));
    EXPECT_EQ(folder.Everything(), before);
}

// The same with two accounts: the other user's marker is a file of his, and
// the owner's save cut short leaves markers of the owner's, which the other
// user's program (with a state folder of his own) finds.
TEST(PlantedMarker, AnotherUsersMarkersAreHisAlone_NeedsRoot) {
    if (!Superuser()) GTEST_SKIP() << "needs the superuser, to act as two users of one shared folder";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string set = dir.file("team");
    fs::create_directory(set);
    ASSERT_EQ(::chmod(set.c_str(), 01777), 0);
    const std::vector<std::string> files{set + "/cfg.dat", set + "/cfg.fre"};
    const std::string marker = set + "/" + MarkerName("cfg.fre");
    enum { kMake, kLoad, kLoadAsItStands, kSave, kKill, kPlant, kRemove };
    const std::vector<User::Step> steps = {
        [&](const std::string&) {
            std::ofstream(files[0]) << "data";
            std::ofstream(files[1]) << "channels";
            return "made";
        },
        [&](const std::string&) { return LoadSet(files); },
        [&](const std::string&) { return LoadSet(files, true); },
        [&](const std::string&) { return SaveSet(files); },
        [&](const std::string&) {
            return SaveKilled(files, Saved, AfterItsRenameOf(files[0])) ? std::to_string(::getpid()) : "not killed";
        },
        [&](const std::string&) {
            std::ofstream(marker) << MarkerBytes(files[1]);
            return "planted";
        },
        [&](const std::string&) { return fs::remove(marker) ? "removed" : "not removed"; },
    };
    User owner(kUser, dir, steps);
    User other(kOther, dir, steps);
    const std::string ownerName = traces::UserName(kUser), otherName = traces::UserName(kOther);

    ASSERT_EQ(owner.Take(kMake), "made");
    ASSERT_EQ(other.Take(kPlant), "planted");
    const FolderContents planted = Contents(set);
    EXPECT_EQ(owner.Take(kLoad), "data;channels;\n" + files[0] + ": " + LeftAlone("cfg.fre", otherName, ownerName));
    EXPECT_EQ(owner.Take(kSave), "elsewhere: " + marker + ": A file of " + otherName +
                                     "'s stands where the save marker of cfg.fre goes; nothing was changed");
    EXPECT_EQ(Contents(set), planted);
    ASSERT_EQ(other.Take(kRemove), "removed");
    EXPECT_EQ(owner.Take(kSave), "");
    EXPECT_EQ(owner.Take(kLoad), "new cfg.dat;new cfg.fre;");

    const std::string killedBy = owner.Take(kKill);
    ASSERT_NE(killedBy, "not killed");
    const FolderContents cutShort = Contents(set);
    EXPECT_EQ(other.Take(kLoad),
              "cut short: " + files[0] + ": " +
                  TheirSave("cfg.dat and cfg.fre",
                            When(set + "/" + MarkerName("cfg.dat")) + ", by " + kThisProgramHere,
                            ownerName));
    EXPECT_EQ(other.Take(kLoadAsItStands), "saved cfg.dat;new cfg.fre;");
    EXPECT_TRUE(other.Take(kSave).starts_with("elsewhere: "));
    EXPECT_EQ(Contents(set), cutShort);
}

// An earlier version's journal beside a set, which the user's earlier
// version's markers lead to, naming the set's files and backups that hold
// other contents, is never carried out: no file moves; the load asks,
// saying that version kept no record, and at his word reads the set as it
// stands; his next save replaces the markers. The journal and the backups
// are never removed. A marker whose journal is gone, or names other files,
// says nothing.
TEST(PlantedTraces, AnEarlierVersionsJournalIsNeverCarriedOut) {
    const ScopedStateHome state;
    const std::string jnl = ".kq-1-3.jnl";
    const std::vector<Entry> entries = {
        {"cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old data"), Print("data")},
        {"cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old channels"), Print("channels")}};
    const std::vector<Entry> fromOther = {
        {"../set/cfg.dat", "../set/.kq-1-1.tmp", "../set/.kq-1-2.bak", Print("old data"), Print("data")},
        {"../set/cfg.fre", "../set/.kq-1-4.tmp", "../set/.kq-1-5.bak", Print("old channels"), Print("channels")}};
    // The journal, the backups it names (holding the old contents), and his
    // markers of both files leading to `named` (from the set's folder).
    const auto planted = [](std::optional<Plant> journal, const std::string& named = ".kq-1-3.jnl", int version = 3) {
        std::vector<Plant> plants = {{"set/.kq-1-2.bak", "old data"},
                                     {"set/.kq-1-5.bak", "old channels"},
                                     {"set/" + MarkerName("cfg.dat"), EarlierMarker(named, "cfg.dat", version)},
                                     {"set/" + MarkerName("cfg.fre"), EarlierMarker(named, "cfg.fre", version)}};
        if (journal) plants.push_back(*journal);
        return plants;
    };
    const std::string byVm2 = ", by an earlier version of this program on the machine vm2";
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::string journal;  // where it stands, "" where the load asks nothing
        std::string written = "";
    };
    const Case cases[] = {
        {"a journal of the 7th version", planted(Plant{"set/" + jnl, JournalText(entries, 7)}), "set/" + jnl, byVm2},
        {"a journal of the 3rd version, which names no program", planted(Plant{"set/" + jnl, JournalText(entries, 3)}),
         "set/" + jnl, ", by an earlier version of this program"},
        {"a journal under the name it was given once committed",
         planted(Plant{"set/.kq-1-3.jok", JournalText(entries, 6)}, jnl, 2), "set/.kq-1-3.jok", byVm2},
        {"a journal of the 5th version, his markers of the 1st",
         planted(Plant{"set/" + jnl, JournalText(entries, 5)}, jnl, 1), "set/" + jnl, byVm2},
        {"a journal in another folder", planted(Plant{"other/" + jnl, JournalText(fromOther, 7)}, "../other/" + jnl),
         "other/" + jnl, byVm2},
        {"his markers, the journal gone", planted(std::nullopt), ""},
        {"his markers, the journal naming other files",
         planted(Plant{"set/" + jnl,
                       JournalText({{"notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", Print("x"), Print("y")}}, 7)}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        if (c.journal.empty()) {
            EXPECT_EQ(folder.Load(), "data;channels;");
        } else {
            EXPECT_EQ(folder.Load(), "cut short: " + folder.In("cfg.dat") + ": " +
                                         NoRecord("cfg.dat and cfg.fre", When(folder.dir.file(c.journal)) + c.written,
                                                  kEarlierVersion));
            EXPECT_EQ(folder.Load(true), "data;channels;");
        }
        EXPECT_EQ(folder.Everything(), before);
        EXPECT_EQ(folder.Save(), "");
        FolderContents saved = before;
        saved["set/cfg.dat"] = "new cfg.dat";
        saved["set/cfg.fre"] = "new cfg.fre";
        saved.erase("set/" + MarkerName("cfg.dat"));
        saved.erase("set/" + MarkerName("cfg.fre"));
        EXPECT_EQ(folder.Everything(), saved);
        EXPECT_EQ(folder.Load(), "new cfg.dat;new cfg.fre;");
    }
}

// Whatever an earlier version's save left, killed after any of its steps
// (with hard links and without), is never carried out: a load changes
// nothing but the empty temporary files and markers of the user's own
// (they hold nothing); where it asks, it says an earlier version made that
// save, and at his word it reads the files as they stand. His next save
// goes through, replaces the markers, and leaves that version's journals,
// backups and written temporary files where they stood.
TEST(PlantedTraces, NoStateAnEarlierVersionsSaveLeftIsCarriedOut) {
    const ScopedStateHome state;
    TempDir dir;
    const SetOfFiles set{dir.path()};
    int asked = 0, read = 0;
    for (const EarlierVersionSave& save : EarlierVersionSaves()) {
        SCOPED_TRACE("killed after step " + std::to_string(save.killedAfter.front()) +
                     (save.hardLinks ? ", with hard links" : ", without hard links"));
        LayDown(save, dir.path());
        const FolderContents before = Contents(dir);
        std::string asItStands;
        for (const std::string& name : set.names) asItStands += (before.contains(name) ? before.at(name) : "") + ";";
        const std::string loaded = LoadSet(set.Paths());
        FolderContents left = before;
        std::erase_if(left, [](const auto& e) {
            const auto kind = traces::KindOf(e.first);
            return (kind == Kind::Temp || kind == Kind::Marker) && e.second.empty();
        });
        EXPECT_EQ(Contents(dir), left);
        if (loaded.starts_with("cut short: ")) {
            ++asked;
            EXPECT_NE(loaded.find(kEarlierVersion), std::string::npos) << loaded;
            EXPECT_EQ(LoadSet(set.Paths(), true), asItStands);
        } else {
            ++read;
            EXPECT_EQ(loaded, asItStands);
        }
        EXPECT_EQ(set.Save('p'), "");
        FolderContents saved = set.Version('p');
        for (const auto& [name, bytes] : left)
            if (const auto kind = traces::KindOf(name); kind && kind != Kind::Marker) saved[name] = bytes;
        EXPECT_EQ(Contents(dir), saved);
        SetOfFiles::ForgetSaves();
    }
    EXPECT_GT(asked, 0);
    EXPECT_GT(read, 0);
}

// Whatever stands at the name of a file's marker and is no marker of a save
// is in a save's way at once, named with where it stands and whose it is,
// and is never followed or opened: a link, a named pipe, a folder, another
// user's file, a file this user may not read. Only the user's own marker
// (his, an earlier version's, a second name of a file of his) is replaced.
// A load reads past all of them; his own marker of a save cut short that no
// record finishes asks.
TEST(PlantedMarker, WhatStandsInAMarkersWayIsNamedAtOnceAndNeverFollowed) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    const std::string at = "set/" + marker;
    const auto inTheWay = [&](const std::string& what, const std::string& more = "") {
        const bool others = what.find("'s") != std::string::npos;
        return (others ? "elsewhere: <set>/" : "refused: <set>/") + marker + ": " + what +
               " stands where the save marker of cfg.dat goes" + more + "; nothing was changed" +
               (others ? "" : ": move it elsewhere, then save again");
    };
    const std::string reads = "data;channels;";
    struct Case {
        const char* what;
        Plant planted;
        std::string saves;  // "" when the save goes through ("<set>": the set's folder)
        std::string loads = "data;channels;";
        bool foreign = false;     // the file shows another owner
        bool unreadable = false;  // this user may not open it
        bool noLocks = false;     // the file system keeps no locks
    };
    const Case cases[] = {
        {"a dangling link", LinkAt(at, "/nonexistent"), inTheWay("A symbolic link")},
        {"a link to a file", LinkAt(at, "../other/notes.txt"), inTheWay("A symbolic link")},
        {"a named pipe", PipeAt(at), inTheWay("A named pipe")},
        {"a folder", FolderAt(at), inTheWay("A folder")},
        {.what = "another user's marker",
         .planted = {at, MarkerBytes("cfg.dat")},
         .saves = inTheWay("A file of " + Bob() + "'s"),
         .loads = reads + "\n<set>/cfg.dat: " + LeftAlone("cfg.dat", Bob()),
         .foreign = true},
        {.what = "another user's marker, where the file system keeps no locks",
         .planted = {at, MarkerBytes("cfg.dat")},
         .saves = inTheWay("A file of " + Bob() + "'s"),
         .loads = reads + "\n<set>/cfg.dat: " + LeftAlone("cfg.dat", Bob()),
         .foreign = true,
         .noLocks = true},
        {.what = "another user's empty marker",
         .planted = {at, ""},
         .saves = inTheWay("A file of " + Bob() + "'s"),
         .foreign = true},
        {.what = "another user's marker this user may not read",
         .planted = {at, MarkerBytes("cfg.dat")},
         .saves = inTheWay("A file of " + Bob() + "'s", ", and this user may not read it"),
         .foreign = true,
         .unreadable = true},
        {.what = "a file of his he may not read",
         .planted = {at, MarkerBytes("cfg.dat")},
         .saves = inTheWay("A file", ", and this user may not read it"),
         .unreadable = true},
        {.what = "his marker of a save cut short",
         .planted = {at, MarkerBytes("cfg.dat")},
         .saves = "",
         .loads = "cut short: <set>/cfg.dat: " +
                  NoRecord("cfg.dat", "<when>, by " + kThisProgramHere, kStateFolderLost)},
        {"an earlier version's marker of his, leading nowhere", {at, EarlierMarker(".kq-1-5.jnl", "cfg.dat")}, ""},
        {"a second name of a file of his", HardLinkAt(at, "set/notes.txt"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantedFolder folder({c.planted});
        const FolderContents before = folder.Everything();
        const auto as = [&](FaultyFileSystem& seam) {
            if (c.foreign) seam.ForeignOwner(marker);
            if (c.unreadable) seam.Unopenable(marker);
            if (c.noLocks) seam.NoLocks();
        };
        // In a process of its own, so a save that never stops fails the
        // case instead of hanging the test.
        ChildProcess saver([&](int, ChildProcess::Parent&) {
            FaultyFileSystem seam;
            as(seam);
            const std::string saved = folder.Save();
            // Never read through a link, a pipe or a folder.
            const bool odd = c.planted.as != Plant::As::File && c.planted.as != Plant::As::HardLink;
            return odd && seam.BytesReadOf(folder.In(marker)) > 0 ? "read " + marker : saved;
        });
        {
            FaultyFileSystem seam;
            as(seam);
            std::string loads = c.loads;
            if (const auto when = loads.find("<when>"); when != std::string::npos)
                loads.replace(when, 6, When(folder.In(marker)));
            EXPECT_EQ(folder.Load(), folder.Filled(loads));
            // Only a file that may be a marker is read.
            EXPECT_EQ(seam.BytesReadOf(folder.In(marker)) > 0,
                      ((c.planted.as == Plant::As::File && !c.planted.bytes.empty()) ||
                       c.planted.as == Plant::As::HardLink) &&
                          !c.unreadable);
            EXPECT_EQ(folder.Everything(), before);
        }
        const std::string saved = saver.Run(0);
        EXPECT_EQ(saved, folder.Filled(c.saves));
        if (!c.saves.empty()) {
            EXPECT_EQ(folder.Everything(), before);
            continue;
        }
        EXPECT_EQ(folder.Load(), "new cfg.dat;new cfg.fre;");
        EXPECT_TRUE(NoTemporaryFiles(folder.dir.file("set")));
        EXPECT_EQ(folder.dir.read("set/notes.txt"), "keep me");
    }
}

// A marker that cannot be read for another reason than that this user may
// not (a disk error) may stand for a save of the set under way or cut
// short: the load waits for it, then refuses the set saying why, rather
// than read it half saved; a save is refused too, and nothing changes.
TEST(PlantedMarker, AMarkerThatCannotBeReadForADiskErrorKeepsTheSetFromALoad) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    PlantedFolder folder({{"set/" + marker, EarlierMarker(".kq-1-5.jnl", "cfg.dat")}});
    const FolderContents before = folder.Everything();
    const platform::ScopedLockPatience briefly{std::chrono::milliseconds(100)};
    {
        FaultyFileSystem seam;
        seam.FailReads(marker, EIO);
        int waits = 0;
        seam.onPause = [&] { ++waits; };
        EXPECT_EQ(folder.Load(), folder.Filled("refused: <set>/" + marker + ": Input/output error"));
        EXPECT_GT(waits, 0);
        EXPECT_TRUE(folder.Save().starts_with("refused: "));
        EXPECT_EQ(folder.Everything(), before);
    }
    EXPECT_EQ(folder.Load(), "data;channels;");
}

// A temporary file or marker that no record names goes only where it is
// the user's own and empty (its save died before it wrote it): not another
// user's, nor one he may not open; one that is not empty, or a backup, may
// be the only copy of a file's contents, or tell of a save cut short, and
// stays. His next save replaces his own markers, whatever they hold, and
// refuses another user's.
TEST(PlantedMarker, AStaleTraceGoesOnlyWhereItIsTheUsersOwn) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    struct Case {
        const char* what;
        Plant planted;
        bool goesWithALoad;
        bool goesWithASave;
        bool foreign = false;
        bool unopenable = false;
    };
    const Case cases[] = {
        {"his empty marker", {"set/" + marker, ""}, true, true},
        {"his marker cut short as it was written", {"set/" + marker, "KQMARK 4\n 7:cfg.d"}, false, true},
        {"his marker of an earlier version, leading nowhere",
         {"set/" + marker, EarlierMarker(".kq-1-5.jnl", "cfg.dat")},
         false,
         true},
        {"another user's empty marker", {"set/" + marker, ""}, false, false, true},
        {"another user's empty marker he may not open", {"set/" + marker, ""}, false, false, true, true},
        {"his empty temporary file", {"set/.kq-1-6.tmp", ""}, true, true},
        {"his temporary file, written", {"set/.kq-1-6.tmp", "the only copy"}, false, false},
        {"his empty temporary file, named as an earlier version named it",
         {"set/.kq-1-6-0123456789abcdef.tmp", ""},
         true,
         true},
        {"another user's empty temporary file", {"set/.kq-1-6.tmp", ""}, false, false, true},
        {"his backup", {"set/.kq-1-7.bak", "the only copy"}, false, false},
        {"his empty backup", {"set/.kq-1-7.bak", ""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantedFolder folder({c.planted});
        FaultyFileSystem seam;
        if (c.foreign) seam.ForeignOwner(traces::NameOf(c.planted.path));
        if (c.unopenable) seam.Unopenable(traces::NameOf(c.planted.path));
        EXPECT_EQ(folder.Load(), "data;channels;");
        EXPECT_EQ(fs::exists(folder.dir.file(c.planted.path)), !c.goesWithALoad);
        const std::string saved = folder.Save();
        EXPECT_EQ(saved.empty(), !c.foreign || traces::KindOf(traces::NameOf(c.planted.path)) != Kind::Marker) << saved;
        EXPECT_EQ(fs::exists(folder.dir.file(c.planted.path)), !c.goesWithASave);
        if (!c.goesWithASave && c.planted.as == Plant::As::File)
            EXPECT_EQ(folder.dir.read(c.planted.path), c.planted.bytes);
    }
}

// Whoever may write the folder may change what stands at a trace's name
// between the look at it and the open that follows: what is opened then is
// not taken for the file looked at, whatever it is.
TEST(PlantedTraces, WhatChangesBetweenALookAndTheOpenThatFollowsIsNotOpenedForIt) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&, const std::string& at)> swapIn;
    };
    const Case cases[] = {
        {"another file",
         [](const TempDir& dir, const std::string& at) {
             dir.write("swap", "another file");
             fs::rename(dir.file("swap"), at);
         }},
        {"a named pipe",
         [](const TempDir& dir, const std::string& at) {
             ::mkfifo(dir.file("swap").c_str(), 0644);
             fs::rename(dir.file("swap"), at);
         }},
        {"a link to a file",
         [](const TempDir& dir, const std::string& at) {
             fs::create_symlink(dir.file("elsewhere"), dir.file("swap"));
             fs::rename(dir.file("swap"), at);
         }},
        {"a folder",
         [](const TempDir&, const std::string& at) {
             fs::remove(at);
             fs::create_directory(at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("elsewhere", "a file elsewhere");
        const std::string temp = dir.write(".kq-1-9.tmp", "left");
        platform::Folders folders;
        const auto place = std::get<platform::Place>(folders.File(temp));
        FaultyFileSystem swapping;
        swapping.beforeOpen = [&](const std::string& path) {
            if (path == temp && fs::is_regular_file(fs::symlink_status(temp)) && ReadWithoutWaiting(temp) == "left")
                c.swapIn(dir, temp);
        };
        traces::TraceFile opened = traces::OpenTrace(place);
        EXPECT_LT(opened.fd, 0);
        EXPECT_EQ(opened.error, ENOENT);
        opened.Close();
    }
}

// The same for a marker a save replaces: his own stale marker, looked at,
// then swapped for something else before it is opened, is not replaced as
// his marker; what stands there now is named.
TEST(PlantedMarker, AMarkerSwappedBeforeItIsOpenedIsNotReplacedAsTheOneLookedAt) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    struct Case {
        const char* what;
        std::function<void(const PlantedFolder&)> swapIn;
        std::string saves;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"a named pipe",
         [&](const PlantedFolder& f) {
             ::mkfifo(f.In("swap").c_str(), 0644);
             fs::rename(f.In("swap"), f.In(marker));
         },
         "refused: <set>/" + marker +
             ": A named pipe stands where the save marker of cfg.dat goes; nothing was "
             "changed: move it elsewhere, then save again"},
        {"a folder",
         [&](const PlantedFolder& f) {
             fs::remove(f.In(marker));
             fs::create_directory(f.In(marker));
         },
         "refused: <set>/" + marker +
             ": A folder stands where the save marker of cfg.dat goes; nothing was changed: "
             "move it elsewhere, then save again"},
        {"another user's marker",
         [&](const PlantedFolder& f) {
             f.dir.write("set/swap", MarkerBytes(f.In("cfg.dat")));
             if (::chown(f.In("swap").c_str(), kOther, kOther) != 0) std::abort();
             fs::rename(f.In("swap"), f.In(marker));
         },
         "elsewhere: <set>/" + marker + ": A file of " + traces::UserName(kOther) +
             "'s stands where the save marker of cfg.dat goes; nothing was changed",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !Superuser()) continue;
        PlantedFolder folder;
        folder.dir.write("set/" + marker, MarkerBytes(folder.In("cfg.dat")));
        platform::StagedFiles save;
        ASSERT_TRUE(save.Reserve(folder.Files()));
        for (const std::string& file : folder.Files()) ASSERT_TRUE(save.Stage(file, Bytes("new")));
        // The save makes its marker where nothing stands, then opens what
        // does: the second open is the one after the look.
        FaultyFileSystem swapping;
        int opens = 0;
        swapping.beforeOpen = [&](const std::string& path) {
            if (path == folder.In(marker) && ++opens == 2) c.swapIn(folder);
        };
        const bool saved = save.Commit();
        EXPECT_EQ(saved ? "saved" : save.Problem() ? Refusal(*save.Problem()) : "not saved", folder.Filled(c.saves));
        EXPECT_EQ(folder.dir.read("set/cfg.dat"), "data");
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder.In(marker))));
    }
}

// Counts the opens of one file, notes how many came before it was
// removed, and runs `meanwhile` just after the open numbered `after`.
struct CountedOpens : FaultyFileSystem {
    explicit CountedOpens(std::string path) : path(std::move(path)) {}
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        const bool counted = PathOf(folder, name) == path && ++opens == after;
        const int fd = FaultyFileSystem::OpenAt(folder, name, flags, mode);
        if (counted && meanwhile) meanwhile();
        return fd;
    }
    int UnlinkAt(int folder, const std::string& name) override {
        if (PathOf(folder, name) == path && removedAfter == 0) removedAfter = opens;
        return FaultyFileSystem::UnlinkAt(folder, name);
    }
    std::string path;
    int opens = 0;
    int removedAfter = 0;  // the opens before the file was removed
    int after = 0;
    std::function<void()> meanwhile;
};

// A record finishing its save removes its backup only while the name holds
// the very file it names: a copy of it (his own, holding its bytes) swapped
// in between the look at it and the open that judges it, or between that
// open and its removal, is not the record's and stays; the save is
// finished all the same.
TEST(PlantedTraces, AFileSwappedInAtARecordedNameIsNotRemovedAsTheRecordsOwn) {
    const ScopedStateHome state;
    // A save over the set, cut short once committed: its backups stand.
    const auto cutShort = [](PlantedFolder& folder, std::string& backup) {
        const std::vector<std::string> files = folder.Files();
        if (!SaveKilled(files, Saved, AfterItsCommit(files))) return false;
        for (const auto& [name, bytes] : Contents(folder.dir.file("set")))
            if (traces::KindOf(name) == Kind::Backup && bytes == "channels") backup = folder.In(name);
        folder.dir.write("copy", "channels");
        return !backup.empty();
    };
    // The open that judges it is the last before its removal.
    int judged = 0;
    {
        PlantedFolder folder;
        std::string backup;
        ASSERT_TRUE(cutShort(folder, backup));
        CountedOpens counting(backup);
        EXPECT_EQ(folder.Load(), "saved cfg.dat;saved cfg.fre;");
        EXPECT_FALSE(fs::exists(backup));
        judged = counting.removedAfter;
    }
    ASSERT_GT(judged, 0);
    struct Case {
        const char* what;
        bool beforeTheOpen;  // else after it
    };
    for (const Case& c :
         {Case{"between the look and the open", true}, Case{"between the open and the removal", false}}) {
        SCOPED_TRACE(c.what);
        PlantedFolder folder;
        std::string backup;
        ASSERT_TRUE(cutShort(folder, backup));
        const std::string copy = folder.dir.file("copy");
        const ino_t copied = InodeOf(copy);
        bool swapped = false;
        const auto swap = [&] {
            if (!swapped) fs::rename(copy, backup);
            swapped = true;
        };
        CountedOpens swapping(backup);
        int opens = 0;
        if (c.beforeTheOpen) {
            swapping.beforeOpen = [&](const std::string& path) {
                if (path == backup && ++opens == judged) swap();
            };
        } else {
            swapping.after = judged;
            swapping.meanwhile = swap;
        }
        EXPECT_EQ(folder.Load(), "saved cfg.dat;saved cfg.fre;");
        EXPECT_TRUE(swapped);
        EXPECT_EQ(InodeOf(backup), copied);
        EXPECT_EQ(folder.dir.read("set/" + traces::NameOf(backup)), "channels");
        EXPECT_EQ(RecordsLeft(), 0);
    }
}

}  // namespace
