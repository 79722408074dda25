// A save cut short is finished or undone only from this user's record of it,
// kept in his own state folder while it runs, and from the journal that
// record holds. A journal beside a set that no record of his holds (one
// planted or copied there, one put back after its save ended, another
// user's, another machine's, one an earlier version wrote, or his own once
// his state folder was lost) changes nothing: a load reads the set where its
// files stand whole as that save found them or as it left them, and says so;
// otherwise the load is refused, and so is a save of its files, unless the
// journal is his own and the set stands whole, which a save clears. Even a
// record's journal is carried out only as far as its save could have
// written it: a journal is found only through the markers of a set's files,
// one reached through a link or longer than the file layer writes is not
// read, a roll-back puts back only the old contents its journal records and
// reads no further than their length, and the journal beside the set goes
// only where it holds just what the record holds; whatever stands at a
// marker's name is named at once when it is in a save's way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "SavedSet.h"
#include "ScopedStateHome.h"
#include "TempDir.h"
#include "platform/OpenFolder.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;

std::string Field(const std::string& text) { return " " + std::to_string(text.size()) + ":" + text; }

std::string Print(const std::string& bytes) {
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    return platform::traces::FingerprintOfBytes(data).Text();
}

// "<device>:<inode>" of the file at `path`, as a journal records its old file.
std::string FileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "0:0";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// What a save records of one file it replaces: whether an old file was
// there, the file, its temporary file and backup (named from the journal's
// folder), the old and new file's fingerprints, which file the old one was,
// and, for a journal of the 5th version, how the new contents went in ("R"
// by a rename, "W" written over the old file in place). "-" for none.
struct Entry {
    bool hadOld = false;
    std::string target, temp, backup;
    std::string old = "-", fresh = "-", oldFile = "-", how = "R";
};

// The program a journal says wrote it: a process of another machine, whose
// state nothing here can tell ("-": a machine of no name); or a process of
// this machine that has ended, as a save cut short leaves it.
std::string WriterOn(const std::string& host) {
    std::string line = "W" + Field(host);
    for (const char* field : {"-", "-", "-", "4242", "0"}) line += Field(field);
    return line + "\n";
}
std::string WriterGone() {
    platform::traces::Writer gone = platform::traces::ThisProcess();
    ++gone.started;
    std::string line = "W";
    platform::traces::AppendWriter(line, gone);
    return line + "\n";
}
// How a message names them.
const std::string kOnVm2 = "process 4242 on the machine vm2";
std::string OnThisMachine() {
    return "process " + std::to_string(platform::traces::ThisProcess().pid) + " on this machine";
}

// The save another user's journal of this version names, which no record
// of this user's holds.
const std::string kTheirSave = "0123456789abcdef0123456789abcdef";
// The mark the 6th version ended a journal or marker with, under a key of
// its user's that no version since reads.
const std::string kEarlierMark = "M 5e1f0c2b9d8a7e6f5e1f0c2b9d8a7e6f5e1f0c2b9d8a7e6f5e1f0c2b9d8a7e6f\n";

// A journal's text as a version of the program wrote it: the 3rd names no
// writer, the 4th and 5th give each entry the old file's owner, the 5th also
// which file it was and how its new contents went in; the 6th has which
// file it was and ends with its user's mark; this one begins with the save
// it belongs to, `save`, and ends with no mark.
std::string JournalText(const std::vector<Entry>& entries, int version = 7,
                        const std::string& writer = WriterOn("vm2"), const std::string& save = kTheirSave) {
    std::string text = "KQSAVE " + std::to_string(version) + "\n";
    if (version >= 7) text += "S" + Field(save) + "\n";
    if (version >= 4) text += writer;
    for (const Entry& e : entries) {
        text += e.hadOld ? "E1" : "E0";
        for (const std::string* field : {&e.target, &e.temp, &e.backup, &e.old, &e.fresh}) text += Field(*field);
        if (version == 4 || version == 5) text += Field("-");
        if (version >= 5) text += Field(e.oldFile);
        if (version == 5) text += Field(e.how);
        text += "\n";
    }
    return text + "END\n" + (version == 6 ? kEarlierMark : "");
}

// The name of the marker beside a file named `name`, and what a marker
// naming `journal` (as written, from the marker's folder) holds: this
// version's, or an earlier one's (the 2nd ended with its user's mark).
std::string MarkerName(const std::string& name) {
    return platform::traces::NameOf(platform::traces::MarkerOf("/" + name));
}
std::string MarkerText(int version, const std::string& journal, const std::string& name) {
    return "KQMARK " + std::to_string(version) + "\n" + Field(journal) + Field(name) + "\n" +
           (version == 2 ? kEarlierMark : "");
}
std::string Marker(const std::string& journal, const std::string& name) { return MarkerText(3, journal, name); }
std::string EarlierMarker(const std::string& journal, const std::string& name) {
    return MarkerText(1, journal, name);
}
std::string MarkedMarker(const std::string& journal, const std::string& name) { return MarkerText(2, journal, name); }

std::string Me() { return platform::traces::UserName(::geteuid()); }
// Whom FaultyFileSystem::ForeignOwner shows as a file's owner.
std::string Bob() { return platform::traces::UserName(::geteuid() + 1); }

// This user's state folder of the program, which each test makes afresh.
std::string StateFolder() { return std::string(std::getenv("XDG_STATE_HOME")) + "/kq314"; }
int RecordsLeft() {
    int left = 0;
    for (const auto& e : fs::directory_iterator(StateFolder())) left += e.path().extension() == ".save";
    return left;
}

// Writes what this user's program keeps in his state folder while a save of
// his runs: the record of the save `save`, whose journal `text` (naming that
// save) stands as `name` in `folder`, and whether it was committed.
void WriteRecord(const std::string& folder, const std::string& name, const std::string& text,
                 const std::string& save, bool committed) {
    const auto reached = platform::ReachFolder(folder);
    ASSERT_TRUE(std::holds_alternative<platform::Folder>(reached)) << folder;
    const platform::traces::SaveRecord record{save,
                                              folder,
                                              platform::traces::IdentityOf(std::get<platform::Folder>(reached)),
                                              name,
                                              Bytes(text),
                                              committed};
    const std::vector<uint8_t> bytes = platform::traces::EncodeRecord(record);
    const std::string path = StateFolder() + "/" + save + ".save";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0) << path;
}

// " on 2026-12-13 at 09:41": when the file at `path` was written, as a
// message tells when a save was cut short.
std::string When(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return " <no file " + path + ">";
    const std::time_t written = st.st_mtim.tv_sec;
    std::tm local {};
    char when[64] = {};
    ::localtime_r(&written, &local);
    std::strftime(when, sizeof when, " on %Y-%m-%d at %H:%M", &local);
    return when;
}

// `text` with "<when:a/b>" as When of a/b under `root`, and "<set>" and its
// like as the folders there.
std::string Fill(std::string text, const std::string& root) {
    for (auto at = text.find("<when:"); at != std::string::npos; at = text.find("<when:")) {
        const auto end = text.find('>', at);
        text.replace(at, end + 1 - at, When(root + "/" + text.substr(at + 6, end - at - 6)));
    }
    for (const char* folder : {"set", "other", "team", "copy"}) {
        const std::string mark = "<" + std::string(folder) + ">";
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), root + "/" + folder);
    }
    return text;
}

// How a message tells when the journal at `journal` (filled in by Fill) was
// written and by which program (`who`, "" where it names none), and whether
// an earlier version wrote it.
std::string Written(const std::string& journal, const std::string& who, bool earlier = false) {
    return "<when:" + journal + ">" + (who.empty() ? "" : ", by " + who) +
           (earlier ? ", in an earlier version of this program" : "");
}

// The line a load gives where it read a set a journal nothing vouches for
// names, standing whole either way; and why a load or save is refused where
// it does not, or where the journal is another user's: `where` the journal
// or the marker that led to it, `whose` whose file it is, `told` what the
// set's files hold, `then` what making the set whole would do.
std::string ReadBeside(const std::string& where, const std::string& journal, const std::string& whose,
                       const std::string& set, const std::string& written) {
    return where + ": The set stands whole and was read. A save of " + set + " was cut short" + written +
           ", and its record " + platform::traces::NameOf(journal) + " (" + whose +
           ") is left as it was: nothing of " + Me() + "'s vouches for it";
}
std::string NotVouched(const std::string& where, const std::string& journal, const std::string& whose, bool his,
                       const std::string& set, const std::string& written, const std::string& told,
                       const std::string& then = "") {
    return where + ": A save of " + set + " was cut short" + written + ", and its record " +
           platform::traces::NameOf(journal) + " is " + whose +
           (his ? ", which nothing of " + Me() + "'s vouches for"
                : ", which this program neither carries out nor removes") +
           ": " + told + "; nothing was changed" + then;
}
std::string MadeWhole(bool back) {
    return std::string(". Made whole again, the set stands ") +
           (back ? "as it was before that save" : "as that save left it");
}
std::string Blocked(const std::string& file, const std::string& why) {
    return ". It cannot be made whole again: " + file + " stands in the way (" + why + ")";
}
std::string His() { return Me() + "'s file"; }
std::string Theirs() { return Bob() + "'s file"; }

const std::string kUnreadable = "its record cannot be read";

// A refusal with its kind: "refused", "cut short" (the set can be made whole
// at the user's word) or "elsewhere" (a save under another name would go).
std::string Refusal(const platform::FileProblem& problem) {
    using Kind = platform::FileProblem::Kind;
    const char* kind = problem.kind == Kind::CutShort        ? "cut short"
                       : problem.kind == Kind::SaveElsewhere ? "elsewhere"
                                                             : "refused";
    return std::string(kind) + ": " + problem.Text();
}

// What a load of `files` reads ("<bytes>;" each), then a line for each
// journal it left alone beside them; or why it was refused.
std::string LoadSet(const std::vector<std::string>& files) {
    std::vector<platform::FileProblem> leftAlone;
    const auto read = platform::ReadSteadily(
        files,
        [&] {
            std::string out;
            for (const std::string& f : files) out += ReadWithoutWaiting(f) + ";";
            return out;
        },
        &leftAlone);
    if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return Refusal(*refused);
    std::string out = std::get<std::string>(read);
    for (const platform::FileProblem& line : leftAlone) out += "\n" + line.Text();
    return out;
}

// Saves `bytes` into each of `files`: "" when saved, else why not.
std::string SaveAll(const std::vector<std::string>& files, const std::function<std::string(const std::string&)>& bytes) {
    platform::StagedFiles save;
    bool saved = save.Reserve(files);
    for (const std::string& file : files) saved = saved && save.Stage(file, Bytes(bytes(file)));
    saved = saved && save.Commit();
    return saved ? "" : save.Problem() ? Refusal(*save.Problem()) : "not saved";
}
// "new <name>" into each.
std::string SaveSet(const std::vector<std::string>& files) {
    return SaveAll(files, [](const std::string& file) { return "new " + platform::traces::NameOf(file); });
}

// At the user's word, as after a CutShort refusal: "" when done.
std::string MakeWholeOf(const std::vector<std::string>& files) {
    platform::Folders folders;
    std::vector<platform::Place> places;
    for (const std::string& file : files) places.push_back(std::get<platform::Place>(folders.File(file)));
    const auto problem = platform::MakeWhole(places);
    return problem ? Refusal(*problem) : "";
}

// What is planted at a name in the test's folder.
struct Plant {
    enum class As { File, Link, HardLink, Pipe, Folder };
    std::string path;
    std::string bytes;  // a file's bytes, a link's target, a hard link's other name
    As as = As::File;
    // Makes the bytes from the folder's own path, where they name it.
    std::function<std::string(const std::string&)> naming = {};
    // A file's length, where its bytes are followed by a hole.
    std::uintmax_t length = 0;
    // Its permissions, where they are not the umask's.
    mode_t mode = 0;
    // A journal this user's record holds: the save it names (the record's
    // name), the name the record gives it where it stands at another, and
    // whether the record says the save was committed.
    std::string save = "";
    std::string recordedAs = "";
    bool committed = false;
};
Plant LinkAt(std::string path, std::string target) { return {std::move(path), std::move(target), Plant::As::Link}; }
Plant HardLinkAt(std::string path, std::string other) {
    return {std::move(path), std::move(other), Plant::As::HardLink};
}
Plant PipeAt(std::string path) { return {std::move(path), "", Plant::As::Pipe}; }
Plant FolderAt(std::string path) { return {std::move(path), "", Plant::As::Folder}; }
// A file of the user's that anyone may write.
Plant AnyoneMayWrite(Plant plant) {
    plant.mode = 0666;
    return plant;
}
// A file far longer than what it holds: its length costs no disk.
Plant SparseAt(std::string path, std::string bytes, std::uintmax_t length) {
    return {std::move(path), std::move(bytes), Plant::As::File, {}, length};
}
// A journal of this version that this user's program wrote for a save of
// his cut short, and the record of it his program keeps; `entries` made from
// the test's folder where they name which file an old one was.
Plant Recorded(std::string path, const std::vector<Entry>& entries, bool committed = false) {
    const std::string save = platform::traces::NewSaveId();
    Plant plant{std::move(path), JournalText(entries, 7, WriterGone(), save)};
    plant.save = save;
    plant.committed = committed;
    return plant;
}
Plant Recorded(std::string path, std::function<std::vector<Entry>(const std::string&)> entries) {
    const std::string save = platform::traces::NewSaveId();
    Plant plant{std::move(path), "", Plant::As::File, [entries, save](const std::string& dir) {
                    return JournalText(entries(dir), 7, WriterGone(), save);
                }};
    plant.save = save;
    return plant;
}

// The markers a save of the files `names` of `folder` leaves beside them,
// each leading to `journal` (named from that folder); this version's unless
// another `marker` says otherwise.
using MarkerMaker = std::string (*)(const std::string& journal, const std::string& name);
std::vector<Plant> MarkersOf(const std::string& journal, const std::vector<std::string>& names,
                             const std::string& folder = "set", MarkerMaker marker = Marker) {
    std::vector<Plant> markers;
    for (const std::string& name : names) markers.push_back({folder + "/" + MarkerName(name), marker(journal, name)});
    return markers;
}

// A set cfg.dat + cfg.fre, a file beside it and one in another folder, with
// whatever a case plants among them. The records of saves it leaves in the
// user's state folder go with it: a folder made later may be given the same
// device and inode, and so be taken for this one.
struct PlantedFolder {
    TempDir dir;
    std::vector<std::string> recorded;  // the journals the user's records hold
    explicit PlantedFolder(const std::vector<Plant>& plants = {}) {
        dir.write("set/cfg.dat", "data");
        dir.write("set/cfg.fre", "channels");
        dir.write("set/notes.txt", "keep me");
        dir.write("other/notes.txt", "keep me too");
        for (const Plant& p : plants) {
            const std::string bytes = p.naming ? p.naming(dir.path()) : p.bytes;
            const std::string path = dir.file(p.path);
            switch (p.as) {
                case Plant::As::File:
                    dir.write(p.path, bytes);
                    if (p.length > 0) fs::resize_file(path, p.length);
                    break;
                case Plant::As::Link: fs::create_symlink(bytes, path); break;
                case Plant::As::HardLink: fs::create_hard_link(dir.file(bytes), path); break;
                case Plant::As::Pipe: ::mkfifo(path.c_str(), 0644); break;
                case Plant::As::Folder: fs::create_directory(path); break;
            }
            if (p.mode) ::chmod(path.c_str(), p.mode);
            if (p.save.empty()) continue;
            WriteRecord(platform::traces::FolderOf(path),
                        p.recordedAs.empty() ? platform::traces::NameOf(path) : p.recordedAs, bytes, p.save,
                        p.committed);
            recorded.push_back(bytes);
        }
    }
    ~PlantedFolder() { SetOfFiles::ForgetSaves(); }
    std::vector<std::string> Files(const std::vector<std::string>& names) const {
        std::vector<std::string> files;
        for (const std::string& name : names) files.push_back(dir.file("set/" + name));
        return files;
    }
    std::string Load(const std::vector<std::string>& names = {"cfg.dat", "cfg.fre"}) const {
        return LoadSet(Files(names));
    }
    std::string Save(const std::vector<std::string>& names = {"cfg.dat", "cfg.fre"}) const {
        return SaveSet(Files(names));
    }
    std::string Filled(const std::string& text) const { return Fill(text, dir.path()); }
    FolderContents Everything() const {
        FolderContents all;
        for (const char* folder : {"set", "other"})
            for (const auto& [name, bytes] : Contents(dir.file(folder))) all[std::string(folder) + "/" + name] = bytes;
        return all;
    }
    // Whether a journal a record holds still stands, under any name.
    bool RecordedJournalLeft() const {
        for (const auto& [name, bytes] : Everything())
            if (std::find(recorded.begin(), recorded.end(), bytes) != recorded.end()) return true;
        return false;
    }
};

std::vector<Plant> With(std::vector<Plant> plants, const Plant& more) {
    plants.push_back(more);
    return plants;
}
std::vector<Plant> With(std::vector<Plant> plants, const std::vector<Plant>& more) {
    plants.insert(plants.end(), more.begin(), more.end());
    return plants;
}
FolderContents With(FolderContents contents, const FolderContents& more) {
    for (const auto& [name, bytes] : more) contents.insert_or_assign(name, bytes);
    return contents;
}
FolderContents Without(FolderContents contents, const std::vector<std::string>& names) {
    for (const std::string& name : names) contents.erase(name);
    return contents;
}

// Even a journal this user's record holds is read only as the file layer
// writes one: a record holds only what his program writes, so one holding
// anything else (and the journal beside the set that holds the same) is no
// save of his.
TEST(PlantedJournal, OneItsOwnSaveCouldNotHaveWrittenChangesNoFile) {
    const ScopedStateHome state;
    const std::string nul(1, '\0');
    const std::string tmp = ".kq-1-1.tmp", bak = ".kq-1-2.bak", jnl = ".kq-1-3.jnl", jok = ".kq-1-3.jok";
    // Carried out, this journal would put what stands at its backup's name
    // in the channel file's place; no record holds it.
    const Entry replacingEntry{true, "cfg.fre", tmp, bak, Print("someone's"), Print("channels")};
    const std::vector<Plant> replacing = {{"set/" + bak, "someone's"},
                                          {"set/" + jnl, JournalText({replacingEntry}, 7, WriterGone())}};
    // Committed by a record that names it under its uncommitted name.
    const auto committed = [&](Plant plant) {
        plant.committed = true;
        plant.recordedAs = jnl;
        return plant;
    };
    // A record of the user's holding a journal of this version that names
    // no save, or another save than the record's.
    Plant namingNoSave = Recorded("set/" + jnl, {replacingEntry});
    namingNoSave.bytes.erase(namingNoSave.bytes.find("\nS ") + 1, 2 + 3 + 32 + 1);
    Plant namingAnotherSave = Recorded("set/" + jnl, {replacingEntry});
    namingAnotherSave.bytes = JournalText({replacingEntry}, 7, WriterGone(), platform::traces::NewSaveId());
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::vector<std::string> foreign = {};  // what the paths of another user's files hold
        // What a load of cfg.dat + cfg.fre says ("<set>": the set's folder),
        // or words its refusal holds.
        std::string loads = "data;channels;";
        std::string refused = "";
        std::string unread = "";      // what the path of a file never read holds
        std::string unopenable = "";  // what the path of a file the user may not open holds
        bool saves = false;           // a save of the set goes through too
        // What the load removes: the user's own markers that lead nowhere.
        std::vector<std::string> gone = {};
    };
    const Case cases[] = {
        // The system sees a name only up to a NUL byte, so every check of
        // the whole name passes while the file before it is removed. Such a
        // journal cannot be read; under an earlier version's committed name,
        // it blocks nothing.
        {"a NUL byte beside the set",
         With({committed(Recorded("set/" + jok, {{true, "notes.txt" + nul + "/x", "notes.txt" + nul + "/" + tmp,
                                                  "notes.txt" + nul + "/" + bak, Print("keep me"), Print("x")}}))},
              MarkersOf(jnl, {"cfg.dat"}))},
        {"a NUL byte in another folder",
         With({committed(Recorded("set/" + jok, {{true, "../other/notes.txt" + nul + "/x",
                                                  "../other/notes.txt" + nul + "/" + tmp,
                                                  "../other/notes.txt" + nul + "/" + bak, Print("keep me too"),
                                                  Print("x")}}))},
              MarkersOf(jnl, {"cfg.dat"}))},
        {"a NUL byte naming the set's own channel file",
         With({committed(Recorded("set/" + jok, {{true, "cfg.fre" + nul + "/x", "cfg.fre" + nul + "/" + tmp,
                                                  "cfg.fre" + nul + "/" + bak, Print("channels"), Print("x")}}))},
              MarkersOf(jnl, {"cfg.fre"}))},
        // Not committed, it may name any file of its folder.
        {.what = "a NUL byte, not committed",
         .planted = With({Recorded("set/" + jnl, {{false, "cfg.fre" + nul + "/x", "cfg.fre" + nul + "/" + tmp,
                                                   "cfg.fre" + nul + "/" + bak, "-", Print("channels")}})},
                         MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable},
        {.what = "a NUL byte ending a file of the set's folder",
         .planted = With({Recorded("set/" + jnl, {{false, "notes.txt" + nul, tmp, bak, "-", Print("keep me")}})},
                         MarkersOf(jnl, {"cfg.dat"})),
         .refused = kUnreadable},
        // Its temporary file or backup would be a file of the folder, or of
        // another folder, that no save of the set wrote.
        {.what = "a backup that is a plain file of the folder",
         .planted = With({Recorded("set/" + jnl,
                                   {{true, "cfg.fre", tmp, "notes.txt", Print("keep me"), Print("channels")}})},
                         MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable},
        {.what = "a temporary file that is a plain file of the folder",
         .planted = With({Recorded("set/" + jnl,
                                   {{true, "cfg.fre", "notes.txt", bak, Print("channels"), Print("new")}})},
                         MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable},
        {.what = "a backup in another folder",
         .planted = With({{"other/" + bak, "old channels"},
                          Recorded("set/" + jnl, {{true, "cfg.fre", tmp, "../other/" + bak, Print("old channels"),
                                                   Print("channels")}})},
                         MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable},
        // Its new file would be another save's backup, the only copy of a file.
        {.what = "a file named like another save's backup",
         .planted = With({{"set/.kq-1-7.bak", "only copy"},
                          Recorded("set/" + jnl, {{false, ".kq-1-7.bak", tmp, bak, "-", Print("only copy")}})},
                         MarkersOf(jnl, {"cfg.dat"})),
         .refused = kUnreadable},
        // A save since the third version records what each new file holds:
        // an entry without it is no record of this version's.
        {.what = "an entry of this version without its new file's fingerprint",
         .planted = With({{"set/" + bak, "someone's"},
                          Recorded("set/" + jnl, {{true, "cfg.fre", tmp, bak, Print("someone's"), "-"}})},
                         MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable},
        // Nor is a journal of this version that names no save, and one that
        // names another save than its record's is that other save's: read
        // beside a set that stands whole, it is said and left.
        {.what = "a journal of this version that names no save",
         .planted = With({replacing[0], namingNoSave}, MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable},
        {.what = "a journal of this version that names another save than its record's",
         .planted = With({replacing[0], namingAnotherSave}, MarkersOf(jnl, {"cfg.fre"})),
         .loads = "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, His(), "cfg.fre",
                                                  Written("set/" + jnl, OnThisMachine()))},
        // Longer than any journal the file layer writes: not read at all.
        {.what = "a journal longer than a journal can be",
         .planted = With({SparseAt("set/" + jnl, JournalText({}, 7, WriterGone()), 2 << 20)},
                         MarkersOf(jnl, {"cfg.fre"})),
         .refused = kUnreadable,
         .unread = jnl},
        // Its new file would be the other folder's notes, which no save of
        // cfg.dat wrote: only a set that resolves to it may finish it, not a
        // recovery of either folder.
        {"a new file in another folder",
         With({Recorded("set/" + jnl,
                        {{false, "../other/notes.txt", "../other/" + tmp, "../other/" + bak, "-", Print("keep me too")}})},
              MarkersOf("../set/" + jnl, {"notes.txt"}, "other"))},
        // A link at a journal's name is read as if its names were counted
        // from the link's folder: a file put at the backup name it names
        // would be renamed over the data file. Nothing but a file at a
        // journal's name is a journal, so the user's own marker that led to
        // it leads nowhere, and goes.
        {.what = "a journal linked from elsewhere",
         .planted = With({Recorded("other/.kq-1-9.jnl", {{true, "cfg.dat", tmp, bak, Print("someone's"), Print("data")}}),
                          LinkAt("set/" + jnl, "../other/.kq-1-9.jnl"),
                          {"set/" + bak, "someone's"}},
                         MarkersOf(jnl, {"cfg.dat"}, "set", EarlierMarker)),
         .gone = {"set/" + MarkerName("cfg.dat")}},
        {.what = "a named pipe at a journal's name",
         .planted = With({PipeAt("set/" + jnl)}, MarkersOf(jnl, {"cfg.dat"}, "set", EarlierMarker)),
         .gone = {"set/" + MarkerName("cfg.dat")}},
        {.what = "a folder at a journal's name",
         .planted = With({FolderAt("set/" + jnl)}, MarkersOf(jnl, {"cfg.dat"}, "set", EarlierMarker)),
         .gone = {"set/" + MarkerName("cfg.dat")}},
        // Longer than any marker can be: not read at all, and it leads
        // nowhere.
        {.what = "a marker longer than a marker can be",
         .planted = With(replacing, SparseAt("set/" + MarkerName("cfg.fre"), Marker(jnl, "cfg.fre"), 2 << 20)),
         .unread = MarkerName("cfg.fre"),
         .gone = {"set/" + MarkerName("cfg.fre")}},
        // A marker counts only where it leads to a journal that names its
        // file: else anyone who may write the set's folder could have a load
        // carry out any journal of the user's elsewhere.
        {.what = "a marker naming a journal of another folder",
         .planted = {Recorded("other/.kq-1-4.jnl", {{false, "notes.txt", tmp, bak, "-", Print("keep me too")}}),
                     {"set/" + MarkerName("cfg.dat"), EarlierMarker("../other/.kq-1-4.jnl", "cfg.dat")}},
         .gone = {"set/" + MarkerName("cfg.dat")}},
        {.what = "a marker naming a journal by its whole path",
         .planted = {Recorded("other/.kq-1-4.jnl", {{false, "notes.txt", tmp, bak, "-", Print("keep me too")}}),
                     {"set/" + MarkerName("cfg.dat"), "", Plant::As::File,
                      [&](const std::string& dir) { return EarlierMarker(dir + "/other/.kq-1-4.jnl", "cfg.dat"); }}},
         .gone = {"set/" + MarkerName("cfg.dat")}},
        {.what = "a marker naming a committed journal of another folder",
         .planted = {{"other/" + bak, "another save's backup"},
                     committed(Recorded("other/.kq-1-4.jok", {{true, "notes.txt", tmp, bak,
                                                               Print("another save's backup"), Print("keep me too")}})),
                     {"set/" + MarkerName("cfg.dat"), EarlierMarker("../other/.kq-1-4.jnl", "cfg.dat")}},
         .gone = {"set/" + MarkerName("cfg.dat")}},
        // Only one of its own folder may name any file there.
        {.what = "a marker naming an unreadable journal of another folder",
         .planted = {{"other/.kq-1-4.jnl", "junk"},
                     {"set/" + MarkerName("cfg.dat"), EarlierMarker("../other/.kq-1-4.jnl", "cfg.dat")}},
         .gone = {"set/" + MarkerName("cfg.dat")}},
        // A journal no marker of the set leads to concerns none of its
        // files, whatever stands at its name.
        {.what = "junk at a journal's name that no marker leads to", .planted = {{"set/" + jnl, "junk"}}, .saves = true},
        {.what = "another user's private journal that no marker leads to",
         .planted = {{"set/" + jnl, JournalText({{false, "cfg.dat", tmp, bak, "-", Print("data")}})}},
         .foreign = {jnl},
         .unopenable = jnl,
         .saves = true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        FaultyFileSystem seam;
        for (const std::string& name : c.foreign) seam.ForeignOwner(name);
        if (!c.unopenable.empty()) seam.Unopenable(c.unopenable);
        const std::string loaded = folder.Load();
        if (!c.refused.empty()) {
            EXPECT_NE(loaded.find(c.refused), std::string::npos) << c.what << ": " << loaded;
            EXPECT_EQ(loaded.find('\n'), std::string::npos) << c.what << ": " << loaded;
        } else {
            EXPECT_EQ(loaded, folder.Filled(c.loads)) << c.what;
        }
        EXPECT_EQ(folder.Everything(), Without(before, c.gone)) << c.what;
        if (!c.unread.empty()) EXPECT_EQ(seam.ReadsOf(c.unread), 0) << c.what;
        if (c.saves) {
            EXPECT_EQ(folder.Save(), "") << c.what;
            const FolderContents saved = {{"set/cfg.dat", "new cfg.dat"}, {"set/cfg.fre", "new cfg.fre"}};
            EXPECT_EQ(folder.Everything(), With(before, saved)) << c.what;
        }
    }
}

// A journal no record of this user's holds is never carried out, whoever
// wrote it and however it came beside the set: a load reads a set that
// stands as its save found it or as it left it, and names the journal and
// whose file it is; a set it left half saved is refused, and so is a save
// of its files, which changes nothing. A save clears such a journal of his
// own beside a set that stands whole, and refuses one of another user's
// while it stands; a set half saved beside one of his own is made whole at
// his word, as the refusal says.
TEST(PlantedJournal, OneNoRecordHoldsIsNeverCarriedOut) {
    const ScopedStateHome state;
    // A save of cfg.dat and cfg.fre cut short, the old files still kept
    // under their backup names: carried out, it could put either back.
    const std::vector<Entry> entries = {
        {true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old data"), Print("data")},
        {true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old channels"), Print("channels")}};
    const std::string theirs = JournalText(entries);
    // A save of the user's under way that touches neither file; its journal's
    // save is named in the one planted.
    const std::string borrowed = platform::traces::NewSaveId();
    const std::string recordedElsewhere =
        JournalText({{false, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", "-", Print("x")}}, 7, WriterGone(), borrowed);
    std::string keyless = JournalText(entries, 6);
    keyless.replace(keyless.rfind("M "), std::string::npos, "M -\n");
    struct Journal {
        const char* what;
        std::string bytes;
        std::string who;         // the program it names, as a message does
        bool earlier = false;    // an earlier version wrote it
        bool foreign = false;    // the journal, backups and markers are another user's files
        std::string name = ".kq-1-3.jnl";
        MarkerMaker marker = Marker;
        bool borrows = false;    // beside the record of another save of the user's
    };
    const Journal journals[] = {
        {"another user's", theirs, kOnVm2, false, true},
        {"another user's, under an earlier version's committed name", theirs, kOnVm2, false, true, ".kq-1-3.jok"},
        // cp -a or tar makes every file the copier's: his own files, and no
        // record of his holds them.
        {"another user's, copied so it is the user's own file", theirs, kOnVm2},
        {"the user's own, after his state folder was lost", JournalText(entries, 7, WriterGone()), OnThisMachine()},
        // The save a record of his stands for, named in a journal that
        // record does not hold, vouches for nothing.
        {.what = "naming a save of the user's under way that is another's",
         .bytes = JournalText(entries, 7, WriterGone(), borrowed),
         .who = OnThisMachine(),
         .borrows = true},
        {"an earlier version's (6), marked under the user's key then", JournalText(entries, 6), kOnVm2, true, false,
         ".kq-1-3.jnl", MarkedMarker},
        {"an earlier version's (6), whose program could not keep its key", keyless, kOnVm2, true},
        {"an earlier version's (5)", JournalText(entries, 5), kOnVm2, true, false, ".kq-1-3.jnl", EarlierMarker},
        {"an earlier version's (4), of a machine without a name", JournalText(entries, 4, WriterOn("-")),
         "process 4242 on another machine", true, false, ".kq-1-3.jnl", EarlierMarker},
        // It records no writer to name.
        {"an earlier version's (3)", JournalText(entries, 3), "", true, false, ".kq-1-3.jnl", EarlierMarker},
    };
    struct State {
        const char* what;
        std::string data, channels;
        bool whole;
        std::string told;
    };
    const State states[] = {
        {"as its save found it", "old data", "old channels", true, "cfg.dat and cfg.fre hold their old contents"},
        {"as its save left it", "data", "channels", true, "cfg.dat and cfg.fre hold their new contents"},
        {"half saved", "data", "old channels", false, "cfg.dat holds its new contents; cfg.fre holds its old contents"}};
    const std::string set = "cfg.dat, cfg.fre";
    const FolderContents old = {{"set/cfg.dat", "old data"}, {"set/cfg.fre", "old channels"},
                                {"set/notes.txt", "keep me"}, {"other/notes.txt", "keep me too"}};
    for (const Journal& j : journals)
        for (const State& s : states) {
            SCOPED_TRACE(std::string(j.what) + ", the set " + s.what);
            PlantedFolder folder(With({{"set/cfg.dat", s.data},
                                       {"set/cfg.fre", s.channels},
                                       {"set/.kq-1-2.bak", "old data"},
                                       {"set/.kq-1-5.bak", "old channels"},
                                       {"set/" + j.name, j.bytes}},
                                      MarkersOf(".kq-1-3.jnl", {"cfg.dat", "cfg.fre"}, "set", j.marker)));
            if (j.borrows) WriteRecord(folder.dir.file("set"), ".kq-1-3.jnl", recordedElsewhere, borrowed, false);
            std::optional<FaultyFileSystem> seam(std::in_place);
            if (j.foreign)
                for (const std::string& name : {j.name, std::string(".kq-1-2.bak"), std::string(".kq-1-5.bak"),
                                                MarkerName("cfg.dat"), MarkerName("cfg.fre")})
                    seam->ForeignOwner(name);
            const FolderContents before = folder.Everything();
            const std::string where = "<set>/" + j.name;
            const std::string written = Written("set/" + j.name, j.who, j.earlier);
            const std::string whose = j.foreign ? Theirs() : His();
            const std::string refused = folder.Filled(NotVouched(where, j.name, whose, !j.foreign, set, written,
                                                                 s.told, j.foreign ? "" : MadeWhole(true)));
            EXPECT_EQ(folder.Load(), s.whole ? folder.Filled(s.data + ";" + s.channels + ";\n" +
                                                             ReadBeside(where, j.name, whose, set, written))
                                             : (j.foreign ? "refused: " : "cut short: ") + refused);
            EXPECT_EQ(folder.Everything(), before);
            if (j.foreign) {
                EXPECT_EQ(folder.Save(), "elsewhere: " + refused);
                EXPECT_EQ(folder.Everything(), before);
            } else if (s.whole) {
                EXPECT_EQ(folder.Save(), "");
                EXPECT_EQ(folder.Everything(),
                          With(old, {{"set/cfg.dat", "new cfg.dat"}, {"set/cfg.fre", "new cfg.fre"}}));
            } else {
                EXPECT_EQ(folder.Save(), "cut short: " + refused);
                EXPECT_EQ(folder.Everything(), before);
                // As the refusal says, made whole again it stands as it was
                // before that save, with no trace of it.
                seam.reset();
                EXPECT_EQ(MakeWholeOf(folder.Files({"cfg.dat", "cfg.fre"})), "");
                EXPECT_EQ(folder.Load(), "old data;old channels;");
                EXPECT_EQ(folder.Everything(), old);
            }
        }
}

// A save's journal and markers copied while they stood and put back once
// the save ended, as the user's own files or as another user's, are no save
// under way: the next load reads the set as that save left it and says so,
// removing nothing; the next save clears the user's own copies and goes
// through, and is refused while another user's stand, naming them and
// whose they are. With the old mark, the copies carried the user's mark
// as the journal did, so a load carried out a save that had ended: it took
// away the new files a save of new files had made, or, over files that
// stood, found their backups gone and kept the set from every later load.
TEST(PlantedJournal, ACopyPutBackAfterItsSaveEndedIsNoSaveUnderWay) {
    const ScopedStateHome state;
    struct Case {
        const char* what;
        bool over;     // the save replaced a set that stood, else made its files
        bool foreign;  // the copies are put back as another user's files
    };
    const Case cases[] = {{"a save of new files, the copies the user's own", false, false},
                          {"a save of new files, the copies another user's", false, true},
                          {"a save over a set, the copies the user's own", true, false},
                          {"a save over a set, the copies another user's", true, true}};
    const std::vector<platform::traces::Kind> kept = {platform::traces::Kind::Journal,
                                                      platform::traces::Kind::Marker};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const SetOfFiles set{dir.path()};
        if (c.over) set.Reset('o');
        // Taken at the first step after the journal got its name.
        FolderContents copies;
        {
            FaultyFileSystem seam;
            seam.beforeStep = [&](int) {
                if (!copies.empty() || seam.log.size() < 2 || !seam.log[seam.log.size() - 2].ends_with(".jnl")) return;
                for (const auto& [name, bytes] : Contents(dir.path()))
                    if (const auto kind = platform::traces::KindOf(name);
                        kind && std::find(kept.begin(), kept.end(), *kind) != kept.end())
                        copies[name] = bytes;
            };
            ASSERT_EQ(set.Save('n'), "");
        }
        ASSERT_EQ(copies.size(), 4u);
        ASSERT_EQ(Contents(dir), set.Version('n'));
        ASSERT_EQ(RecordsLeft(), 0);
        std::string journal;
        for (const auto& [name, bytes] : copies) {
            dir.write(name, bytes);
            if (platform::traces::KindOf(name) == platform::traces::Kind::Journal) journal = name;
        }
        const FolderContents putBack = Contents(dir);
        FaultyFileSystem seam;
        if (c.foreign)
            for (const auto& [name, bytes] : copies) seam.ForeignOwner(name);
        const std::string where = dir.file(journal);
        const std::string written = When(where) + ", by " + OnThisMachine();
        const std::string files = "a.fre, a.ted, a.dat";
        std::string reads;
        for (const std::string& name : set.names) reads += set.Version('n').at(name) + ";";
        EXPECT_EQ(LoadSet(set.Paths()), reads + "\n" + ReadBeside(where, journal, c.foreign ? Theirs() : His(), files, written));
        EXPECT_EQ(Contents(dir), putBack);
        const std::string saved = SaveAll(set.Paths(), [&](const std::string& file) {
            return set.Version('p').at(platform::traces::NameOf(file));
        });
        if (c.foreign) {
            EXPECT_EQ(saved, "elsewhere: " + NotVouched(where, journal, Theirs(), false, files, written,
                                                        "a.fre, a.ted and a.dat hold their new contents"));
            EXPECT_EQ(Contents(dir), putBack);
        } else {
            EXPECT_EQ(saved, "");
            EXPECT_EQ(Contents(dir), set.Version('p'));
        }
        EXPECT_EQ(RecordsLeft(), 0);
    }
}

// The step of a save of 'n' over 'o' (with the set at 'o' before and after)
// whose log line `is`, the first after step `after`; 0 where there is none.
int StepOf(const SetOfFiles& set, const std::function<bool(const std::string&)>& is, int after = 0) {
    platform::traces::ReachState(true);
    set.Reset('o');
    int step = 0;
    {
        FaultyFileSystem counting;
        set.Save('n');
        for (const std::string& line : counting.log)
            if (std::stoi(line) > after && is(line)) {
                step = std::stoi(line);
                break;
            }
    }
    set.Reset('o');
    return step;
}

// Only the user's record of a save says whether it was committed, however
// its journal beside the set is named: renamed between the names an earlier
// version gave a journal before and after its commit (no byte changed),
// a save cut short before its commit is rolled back, and one cut short
// after it is rolled forward, even once its backups began to go. With the
// old mark, which covered the journal's bytes and not its name, the name
// said which: a save half done was rolled forward, leaving the set mixed,
// and one committed was rolled back, then refused for good once a backup
// was gone ("its old contents are missing").
TEST(PlantedJournal, ARenamedJournalIsCarriedOutAsItsRecordSays) {
    const ScopedStateHome state;
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const int commit = CommitStep(set);
    ASSERT_GT(commit, 0);
    const int firstBackupGone = StepOf(
        set, [](const std::string& line) { return line.find(": unlink ") != std::string::npos && line.ends_with(".bak"); },
        commit);
    ASSERT_GT(firstBackupGone, commit);
    struct Case {
        const char* what;
        std::function<bool()> cutShort;
        platform::traces::Kind renamedTo;
        char loads;
    };
    using platform::traces::Kind;
    const Case cases[] = {
        {"cut short between its renames, its journal named as if committed",
         [&] { return SaveDyingAfterItsFirstFileWentIn(set); }, Kind::Committed, 'o'},
        {"cut short at its commit, its journal named as if committed",
         [&] { return set.Reset('o'), SaveDyingAfter(set, commit); }, Kind::Committed, 'n'},
        {"cut short once its first backup went, its journal named as if committed",
         [&] { return set.Reset('o'), SaveDyingAfter(set, firstBackupGone); }, Kind::Committed, 'n'},
        {"cut short once its first backup went, its journal under the name that said it was not",
         [&] { return set.Reset('o'), SaveDyingAfter(set, firstBackupGone); }, Kind::Journal, 'n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.cutShort());
        ASSERT_EQ(RecordsLeft(), 1);
        for (const auto& [name, bytes] : Contents(dir))
            if (platform::traces::KindOf(name) == Kind::Journal)
                fs::rename(dir.file(name), platform::traces::Renamed(dir.file(name), c.renamedTo));
        EXPECT_EQ(set.Load(), set.Loaded(c.loads));
        EXPECT_EQ(Contents(dir), set.Version(c.loads));
        EXPECT_EQ(RecordsLeft(), 0);
    }
}

// Nothing beside the set vouches for a save: with the user's record of a
// save cut short under way, the journal beside the set changed in any one
// character, or cut short, is not the one his save wrote. The load still
// finishes the save from the record, and the set is whole as it was; the
// changed journal is left, since it is not his save's, and only the one
// that holds just what the record holds goes. With the old mark, a mark
// that did not check out left the save unfinished, and the set mixed and
// refused to every load.
TEST(PlantedJournal, OnlyItsRecordVouchesForASave) {
    const ScopedStateHome state;
    TempDir dir;
    const SetOfFiles set{dir.path()};
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    // What the kill left, laid down again for each case.
    const FolderContents left = Contents(dir);
    std::map<std::string, mode_t> modes;
    for (const auto& [name, bytes] : left) {
        struct stat st {};
        ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0);
        modes[name] = st.st_mode & 07777;
    }
    FolderContents records;
    for (const auto& e : fs::directory_iterator(StateFolder())) records[e.path().string()] = ReadWithoutWaiting(e.path());
    ASSERT_EQ(records.size(), 1u);
    std::string journal;
    for (const auto& [name, bytes] : left)
        if (platform::traces::KindOf(name) == platform::traces::Kind::Journal) journal = name;
    ASSERT_FALSE(journal.empty());
    const std::string written = left.at(journal);
    const auto layDown = [&](const std::string& beside) {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [name, bytes] : With(left, {{journal, beside}})) {
            dir.write(name, bytes);
            ::chmod(dir.file(name).c_str(), modes.at(name));
        }
        for (const auto& [path, bytes] : records) {
            std::ofstream(path, std::ios::binary) << bytes;
            ::chmod(path.c_str(), 0600);
        }
    };
    struct Case {
        std::string what;
        std::string beside;  // what stands at the journal's name
    };
    std::vector<Case> cases{{"as its save wrote it", written}};
    for (std::size_t at = 0; at < written.size(); ++at) {
        std::string changed = written;
        changed[at] = static_cast<char>(changed[at] ^ 1);
        cases.push_back({"changed at " + std::to_string(at), changed});
    }
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, written.size() / 2, written.size() - 1})
        cases.push_back({"cut short at " + std::to_string(length), written.substr(0, length)});
    // One line for each case that went wrong, rather than a screenful.
    std::string wrong;
    for (const Case& c : cases) {
        layDown(c.beside);
        const std::string loaded = set.Load();
        const FolderContents expected =
            c.beside == written ? set.Version('o') : With(set.Version('o'), {{journal, c.beside}});
        std::string why;
        if (loaded != set.Loaded('o')) why += " loaded " + loaded.substr(0, 160) + ";";
        if (Contents(dir) != expected) why += " the folder is not as expected;";
        if (RecordsLeft() != 0) why += " its record stays;";
        if (!why.empty()) wrong += c.what + ":" + why + "\n";
    }
    EXPECT_EQ(wrong, "");
}

// What a journal of another user's would do, were it carried out, is never
// done: his record is not quoted (the set is named by the files whose
// markers led to it, the machine alone by what he wrote), a journal that
// writes his text over the user's file in place or names a file twice
// changes nothing, and no file system without locks makes his save one
// that may still be under way.
TEST(PlantedJournal, WhatAnotherUsersJournalWouldDoIsNeverDone) {
    const ScopedStateHome state;
    const std::string jnl = ".kq-1-3.jnl";
    // His journal of a save that wrote over the notes in place: rolled back,
    // it would write his backup over them.
    const Plant hisBackup{"set/.kq-1-2.bak", "his text"};
    const Entry data{true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data")};
    const auto overNotes = [](const std::string& dir) {
        Entry notes{true, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his text"), Print("keep me")};
        notes.oldFile = FileIdentity(dir + "/set/notes.txt");
        notes.how = "W";
        return notes;
    };
    const auto writingOverNotes = [&](const std::string& dir) { return JournalText({data, overNotes(dir)}, 5); };
    const std::string written = Written("set/" + jnl, kOnVm2), earlier = Written("set/" + jnl, kOnVm2, true);
    const std::string overNotesHalf = NotVouched("<set>/" + jnl, jnl, Theirs(), false, "cfg.dat, notes.txt", earlier,
                                                 "notes.txt holds its new contents; cfg.dat holds its old contents");
    // Naming the notes twice, it says what they hold by each entry.
    const std::string twiceHalf = NotVouched("<set>/" + jnl, jnl, Theirs(), false, "cfg.dat, notes.txt", earlier,
                                             "notes.txt holds its new contents; cfg.dat and notes.txt hold their old "
                                             "contents");
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::vector<std::string> loaded;  // the files loaded and saved
        std::string loads;                // what the load says ("<set>": the set's folder)
        std::string saves;                // why a save of them is refused
        std::vector<std::string> theirs = {};  // what the paths of his files hold
        bool noLocks = false;
    };
    const Case cases[] = {
        {"his record naming a file with a line break",
         With({{"set/" + jnl, JournalText({{false, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("data")},
                                           {false, "x\nThe save of everything was finished", ".kq-1-4.tmp",
                                            ".kq-1-5.bak", "-", Print("x")}})}},
              MarkersOf(jnl, {"cfg.dat"})),
         {"cfg.dat", "cfg.fre"},
         "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, Theirs(), "cfg.dat", written),
         "elsewhere: " + NotVouched("<set>/" + jnl, jnl, Theirs(), false, "cfg.dat", written,
                                    "cfg.dat holds its new contents"),
         {jnl, MarkerName("cfg.dat")}},
        // In a folder anyone may write, though he may not write the notes.
        {"his journal writing over the notes in place, the set as he found it",
         With({{"set", "", Plant::As::Folder, {}, 0, 0777},
               hisBackup,
               {"set/" + jnl, "", Plant::As::File, writingOverNotes}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"}, "set", EarlierMarker)),
         {"cfg.dat", "cfg.fre"},
         "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, Theirs(), "cfg.dat", earlier),
         "elsewhere: " + NotVouched("<set>/" + jnl, jnl, Theirs(), false, "cfg.dat", earlier,
                                    "cfg.dat holds its old contents"),
         {jnl, ".kq-1-2.bak", MarkerName("cfg.dat"), MarkerName("notes.txt")}},
        {"his journal writing over the notes in place, half of the set saved",
         With({{"set", "", Plant::As::Folder, {}, 0, 0777},
               hisBackup,
               {"set/" + jnl, "", Plant::As::File, writingOverNotes}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"}, "set", EarlierMarker)),
         {"cfg.dat", "notes.txt"},
         "refused: " + overNotesHalf,
         "elsewhere: " + overNotesHalf,
         {jnl, ".kq-1-2.bak", MarkerName("cfg.dat"), MarkerName("notes.txt")}},
        // One step brings the notes back to their name for another to write
        // over them.
        {"his journal naming the notes twice",
         With({hisBackup,
               {"set/.kq-1-7.bak", "keep me"},
               {"set/" + jnl, "", Plant::As::File,
                [&](const std::string& dir) {
                    const Entry back{true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("keep me"), Print("x")};
                    return JournalText({data, overNotes(dir), back}, 5);
                }}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"}, "set", EarlierMarker)),
         {"cfg.dat", "notes.txt"},
         "refused: " + twiceHalf,
         "elsewhere: " + twiceHalf,
         {jnl, ".kq-1-2.bak", ".kq-1-7.bak", MarkerName("cfg.dat"), MarkerName("notes.txt")}},
        {.what = "his journal where the file system keeps no locks",
         .planted = With({{"set/" + jnl, JournalText({{false, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", "-",
                                                       Print("data")}})}},
                         MarkersOf(jnl, {"cfg.dat"})),
         .loaded = {"cfg.dat", "cfg.fre"},
         .loads = "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, Theirs(), "cfg.dat", written),
         .saves = "elsewhere: " + NotVouched("<set>/" + jnl, jnl, Theirs(), false, "cfg.dat", written,
                                             "cfg.dat holds its new contents"),
         .theirs = {jnl, MarkerName("cfg.dat")},
         .noLocks = true},
        // Where it stands in another folder, the marker that led to it is
        // named, beside the file.
        {"his journal in another folder",
         With({{"other/" + jnl,
                JournalText({{true, "../set/cfg.dat", "../set/.kq-1-1.tmp", "../set/.kq-1-2.bak", Print("old data"),
                              Print("data")},
                             {true, "../set/cfg.fre", "../set/.kq-1-4.tmp", "../set/.kq-1-5.bak", Print("channels"),
                              Print("new channels")}})},
               {"set/.kq-1-2.bak", "old data"},
               {"set/.kq-1-5.bak", "channels"}},
              MarkersOf("../other/" + jnl, {"cfg.dat", "cfg.fre"})),
         {"cfg.dat", "cfg.fre"},
         "refused: " + NotVouched("<set>/" + MarkerName("cfg.dat"), jnl, Theirs(), false, "cfg.dat, cfg.fre",
                                  Written("other/" + jnl, kOnVm2),
                                  "cfg.dat holds its new contents; cfg.fre holds its old contents"),
         "elsewhere: " + NotVouched("<set>/" + MarkerName("cfg.dat"), jnl, Theirs(), false, "cfg.dat, cfg.fre",
                                    Written("other/" + jnl, kOnVm2),
                                    "cfg.dat holds its new contents; cfg.fre holds its old contents"),
         {jnl, ".kq-1-2.bak", ".kq-1-5.bak", MarkerName("cfg.dat"), MarkerName("cfg.fre")}},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        FaultyFileSystem seam;
        for (const std::string& name : c.theirs) seam.ForeignOwner(name);
        if (c.noLocks) seam.NoLocks();
        const FolderContents before = folder.Everything();
        EXPECT_EQ(folder.Load(c.loaded), folder.Filled(c.loads)) << c.what;
        EXPECT_EQ(folder.Save(c.loaded), folder.Filled(c.saves)) << c.what;
        EXPECT_EQ(folder.Everything(), before) << c.what;
    }
}

// The user's set in a team folder his group may read, and beside it what
// another user who may write the folder left there: his journal, its
// backups and markers. Carried out, it would put his data and channels in
// place of the user's. The user's load leaves it; so does his load of a
// copy he makes of the folder, though every file of the copy is his own,
// and his save of the copy clears what stands of it there and puts
// nothing of the other user's in place.
TEST(PlantedJournal, ACopyOfATeamFolderCarriesOutNothingAnotherUserLeftThere) {
    const ScopedStateHome state;
    TempDir dir;
    dir.write("team/cfg.dat", "data");
    dir.write("team/cfg.fre", "channels");
    for (const char* name : {"team/cfg.dat", "team/cfg.fre"}) ASSERT_EQ(::chmod(dir.file(name).c_str(), 0640), 0);
    ASSERT_EQ(::chmod(dir.file("team").c_str(), 0770), 0);
    const std::string jnl = ".kq-1-3.jnl";
    dir.write("team/.kq-1-2.bak", "his data");
    dir.write("team/.kq-1-5.bak", "his channels");
    dir.write("team/" + jnl,
              JournalText({{true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his data"), Print("data")},
                           {true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("his channels"), Print("channels")}}));
    for (const char* name : {"cfg.dat", "cfg.fre"}) dir.write("team/" + MarkerName(name), Marker(jnl, name));
    const FolderContents team = Contents(dir.file("team"));
    const std::vector<std::string> inTeam{dir.file("team/cfg.dat"), dir.file("team/cfg.fre")};
    {
        FaultyFileSystem seam;
        for (const std::string& name : {jnl, std::string(".kq-1-2.bak"), std::string(".kq-1-5.bak"),
                                        MarkerName("cfg.dat"), MarkerName("cfg.fre")})
            seam.ForeignOwner(dir.file("team/" + name));
        EXPECT_EQ(LoadSet(inTeam), Fill("data;channels;\n" + ReadBeside("<team>/" + jnl, jnl, Theirs(), "cfg.dat, cfg.fre",
                                                                        Written("team/" + jnl, kOnVm2)),
                                        dir.path()));
        EXPECT_EQ(Contents(dir.file("team")), team);
    }
    fs::copy(dir.file("team"), dir.file("copy"), fs::copy_options::recursive);
    const std::vector<std::string> inCopy{dir.file("copy/cfg.dat"), dir.file("copy/cfg.fre")};
    EXPECT_EQ(LoadSet(inCopy), Fill("data;channels;\n" + ReadBeside("<copy>/" + jnl, jnl, His(), "cfg.dat, cfg.fre",
                                                                    Written("copy/" + jnl, kOnVm2)),
                                    dir.path()));
    EXPECT_EQ(Contents(dir.file("copy")), team);
    EXPECT_EQ(SaveSet(inCopy), "");
    EXPECT_EQ(Contents(dir.file("copy")), (FolderContents{{"cfg.dat", "new cfg.dat"}, {"cfg.fre", "new cfg.fre"}}));
    EXPECT_EQ(Contents(dir.file("team")), team);
}

// Makes this process (a ChildProcess's) the user `user` of the group
// `team`, with a state folder of his own for his records; whether it is him.
bool Become(uid_t user, gid_t team, const std::string& state) {
    if (::geteuid() != user) {
        const gid_t groups[] = {team};
        if (::setgroups(1, groups) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) return false;
    }
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    platform::traces::ForgetSaveState();
    return true;
}

// The same with two accounts of a team: the other user's program keeps the
// record of his save in his own state folder, and the user copies the
// folder with cp -a, as himself.
TEST(PlantedJournal, ACopyOfATeamFolderCarriesOutNothingAnotherUserLeftThere_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to act as two users of one team folder";
    constexpr uid_t kUser = 65533, kOther = 65534;
    constexpr gid_t kTeam = 4242;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string team = dir.file("team"), copy = dir.file("home/copy");
    fs::create_directories(team);
    fs::create_directories(dir.file("home"));
    ASSERT_EQ(::chown(team.c_str(), 0, kTeam), 0);
    ASSERT_EQ(::chmod(team.c_str(), 02770), 0);
    ASSERT_EQ(::chown(dir.file("home").c_str(), kUser, kUser), 0);
    for (const uid_t user : {kUser, kOther}) {
        const std::string state = dir.file("state-" + std::to_string(user));
        for (const std::string& folder : {state, state + "/kq314"}) {
            fs::create_directories(folder);
            ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
            ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        }
    }
    dir.write("team/cfg.dat", "data");
    dir.write("team/cfg.fre", "channels");
    for (const char* name : {"cfg.dat", "cfg.fre"}) {
        ASSERT_EQ(::chown(dir.file(std::string("team/") + name).c_str(), kUser, kTeam), 0);
        ASSERT_EQ(::chmod(dir.file(std::string("team/") + name).c_str(), 0640), 0);
    }
    const std::string jnl = ".kq-1-3.jnl";
    ChildProcess other([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kOther, kTeam, dir.file("state-" + std::to_string(kOther)))) return "still the superuser";
        const auto write = [&](const std::string& name, const std::string& text) {
            std::ofstream(team + "/" + name) << text;
        };
        const std::string save = platform::traces::NewSaveId();
        const std::string journal =
            JournalText({{true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his data"), Print("data")},
                         {true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("his channels"), Print("channels")}},
                        7, WriterOn("vm2"), save);
        write(".kq-1-2.bak", "his data");
        write(".kq-1-5.bak", "his channels");
        write(jnl, journal);
        for (const char* name : {"cfg.dat", "cfg.fre"}) write(MarkerName(name), Marker(jnl, name));
        // His program would finish it from here; the user's never sees it.
        WriteRecord(team, jnl, journal, save, false);
        return RecordsLeft() == 1 ? "left" : "no record";
    });
    ChildProcess user([&](int request, ChildProcess::Parent&) -> std::string {
        if (!Become(kUser, kTeam, dir.file("state-" + std::to_string(kUser)))) return "still the superuser";
        if (request == 0) return LoadSet({team + "/cfg.dat", team + "/cfg.fre"});
        if (std::system(("cp -a " + team + " " + copy).c_str()) != 0) return "not copied";
        const std::string loaded = LoadSet({copy + "/cfg.dat", copy + "/cfg.fre"});
        return loaded + "\n" + SaveSet({copy + "/cfg.dat", copy + "/cfg.fre"});
    });
    ASSERT_EQ(other.Run(0), "left");
    const FolderContents left = Contents(team);
    const std::string him = platform::traces::UserName(kOther), me = platform::traces::UserName(kUser);
    // cp -a keeps when the journal was written.
    const auto readBeside = [&](const std::string& folder, const std::string& whose) {
        return folder + "/" + jnl + ": The set stands whole and was read. A save of cfg.dat, cfg.fre was cut short" +
               When(team + "/" + jnl) + ", by " + kOnVm2 + ", and its record " + jnl + " (" + whose +
               "'s file) is left as it was: nothing of " + me + "'s vouches for it";
    };
    EXPECT_EQ(user.Run(0), "data;channels;\n" + readBeside(team, him));
    EXPECT_EQ(Contents(team), left);
    EXPECT_EQ(user.Run(1), "data;channels;\n" + readBeside(copy, me) + "\n");
    EXPECT_EQ(Contents(copy), (FolderContents{{"cfg.dat", "new cfg.dat"}, {"cfg.fre", "new cfg.fre"}}));
    EXPECT_EQ(Contents(team), left);
}

// Where the file system keeps no permissions or owners (a FAT, exFAT or
// NTFS stick, whose every file shows the mode and owner it was mounted
// with), a save of this user's cut short there is still finished: his
// record, kept on his own disk, not a file's mode, names or owner, tells
// his saves. A read-only mount, or a folder he may not write, only keeps it
// from being carried out; and a journal no record holds there is left alone
// as anywhere else.
TEST(PlantedJournal, ItsRecordCountsWhateverTheFileSystemKeeps) {
    const ScopedStateHome state;
    const std::string jnl = ".kq-1-3.jnl", bak = ".kq-1-2.bak";
    const Entry channels{true, "cfg.fre", ".kq-1-1.tmp", bak, Print("old channels"), Print("channels")};
    const auto planted = [&](const Plant& journal) {
        return std::vector<Plant>{AnyoneMayWrite({"set/" + bak, "old channels"}), AnyoneMayWrite(journal),
                                  AnyoneMayWrite({"set/" + MarkerName("cfg.fre"), Marker(jnl, "cfg.fre")})};
    };
    const std::string rolledBack = "data;old channels;";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&, const std::string& set)> as;
        std::string loads;          // what the load reads, and says ("<set>": the set's folder)
        std::string refused = "";  // else words its refusal holds
        bool unrecorded = false;   // no record holds the journal
    };
    const Case cases[] = {
        {"an ordinary file system", [](FaultyFileSystem&, const std::string&) {}, rolledBack},
        // Refusing it, as the kernel's FAT does, and ignoring it, as a
        // file system in user space or a network share does.
        {"a mount that refuses a change of mode",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountMode(0777, EPERM); }, rolledBack},
        {"a mount that ignores a change of mode",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountMode(0777); }, rolledBack},
        // Its backup shows another owner, as every file there does.
        {"a mount for another user",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountOwner(::geteuid() + 1); }, rolledBack},
        {"such a mount, read-only",
         [](FaultyFileSystem& seam, const std::string& set) {
             seam.MountMode(0777);
             seam.ReadOnlyFolder(set);
         },
         "", "An interrupted save of cfg.fre could not be finished (Read-only file system)"},
        {"such a mount, in a folder this user may not write",
         [](FaultyFileSystem& seam, const std::string& set) {
             seam.MountMode(0777);
             seam.ReadOnlyFolder(set, EACCES);
         },
         "", "An interrupted save of cfg.fre could not be finished (Permission denied)"},
        {"a journal no record holds on such a mount",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountMode(0777); },
         "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, "a file", "cfg.fre", Written("set/" + jnl, OnThisMachine())),
         "", true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(planted(c.unrecorded ? Plant{"set/" + jnl, JournalText({channels}, 7, WriterGone())}
                                                  : Recorded("set/" + jnl, {channels})));
        const FolderContents before = folder.Everything();
        FaultyFileSystem seam;
        c.as(seam, folder.dir.file("set"));
        const std::string loaded = folder.Load();
        if (!c.refused.empty())
            EXPECT_NE(loaded.find(c.refused), std::string::npos) << c.what << ": " << loaded;
        else
            EXPECT_EQ(loaded, folder.Filled(c.loads)) << c.what;
        if (c.loads != rolledBack) {
            EXPECT_EQ(folder.Everything(), before) << c.what;
            EXPECT_EQ(RecordsLeft(), c.unrecorded ? 0 : 1) << c.what;
            continue;
        }
        EXPECT_EQ(folder.dir.read("set/cfg.fre"), "old channels") << c.what;
        for (const auto& [name, bytes] : folder.Everything())
            EXPECT_FALSE(IsSaveTraceName(platform::traces::NameOf(name))) << c.what << ": " << name << " left";
        EXPECT_EQ(RecordsLeft(), 0) << c.what;
    }
}

// A roll-back puts an old file back only from a file at the backup's name
// that is the user's own, is the old file itself or has no other name, and
// holds the old contents its journal records; only the fingerprints tell
// which files need it, so a file at a temporary file's name proves nothing,
// and a file that holds neither the old nor the new contents stays. A
// backup goes only once every other trace is gone, and only where it holds
// the old contents; the journal beside the set goes, under either of its
// names, only where it holds what the record holds, and a journal no record
// holds at either name hides nothing. The record goes with its journal.
TEST(PlantedJournal, ARollBackPutsBackOnlyTheOldContentsItsJournalRecords) {
    const ScopedStateHome state;
    const std::string jnl = ".kq-1-3.jnl", jok = ".kq-1-3.jok", bak = ".kq-1-2.bak", tmp = ".kq-1-1.tmp";
    // A save of cfg.fre that died once its new channel file was in place.
    const Entry channels{true, "cfg.fre", tmp, bak, Print("old channels"), Print("channels")};
    const Plant journal = Recorded("set/" + jnl, {channels});
    const Plant backup{"set/" + bak, "old channels"};
    const std::vector<Plant> markers = MarkersOf(jnl, {"cfg.fre"});
    const std::vector<Plant> cutShortOnce = With({journal}, markers);
    // The same save of cfg.fre and cfg.dat, cut short between its renames:
    // cfg.dat's new file still waits under its temporary name.
    const std::vector<Entry> both{channels, {true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data")}};
    const Plant bothJournal = Recorded("set/" + jnl, both);
    const std::vector<Plant> cutShort =
        With({bothJournal, backup, {"set/.kq-1-4.tmp", "new data"}, {"set/.kq-1-5.bak", "data"}},
             MarkersOf(jnl, {"cfg.fre", "cfg.dat"}));
    const FolderContents bothMarkers = {{MarkerName("cfg.fre"), Marker(jnl, "cfg.fre")},
                                        {MarkerName("cfg.dat"), Marker(jnl, "cfg.dat")}};
    // One of another user's of the same files, which no record of this
    // user's holds.
    const std::string unrecorded = JournalText(both), unrecordedOnce = JournalText({channels});
    const std::string missing = "its old contents are missing";
    const std::string notTheOldFile =
        "its backup " + bak + " is another user's file, or a file with another name as well, not its old contents";
    const FolderContents restored = {{"cfg.dat", "data"}, {"cfg.fre", "old channels"}, {"notes.txt", "keep me"}};
    const FolderContents untouched = {{"cfg.dat", "data"}, {"cfg.fre", "channels"}, {"notes.txt", "keep me"}};
    std::string longNotes = "keep me";
    longNotes.resize(8 << 20, '\0');
    const auto committed = [](Plant plant) {
        plant.committed = true;
        return plant;
    };
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::string loads;  // what the load reads, or words its refusal holds
        std::optional<FolderContents> after = std::nullopt;  // set/ after the load: unchanged when none
        std::vector<std::string> foreign = {};
        std::string undeletable = "";
        std::string unread = "";  // what the path of a file never read holds
        // What another program does while the load runs.
        std::function<void(FaultyFileSystem&, const TempDir&)> meanwhile = {};
    };
    const Case cases[] = {
        {"its backup holds the old contents", With(cutShortOnce, backup), "data;old channels;", restored},
        // Whoever may write the folder swaps another file in at the backup's
        // name just before it is renamed back: the file put back is not the
        // old one, so the journal, its marker and its record stay. The set
        // stands as that other program left it.
        {.what = "its backup is replaced while it is put back",
         .planted = With(cutShortOnce, backup),
         .loads = "data;swapped in;",
         .after = With(FolderContents{{"cfg.dat", "data"}, {"cfg.fre", "swapped in"}, {"notes.txt", "keep me"}},
                       {{jnl, journal.bytes}, {MarkerName("cfg.fre"), Marker(jnl, "cfg.fre")}}),
         .meanwhile =
             [bak](FaultyFileSystem& seam, const TempDir& dir) {
                 seam.beforeStep = [&seam, &dir, bak](int) {
                     if (!seam.log.back().ends_with(bak + " -> " + dir.file("set/cfg.fre"))) return;
                     dir.write("set/swap", "swapped in");
                     fs::rename(dir.file("set/swap"), dir.file("set/" + bak));
                 };
             }},
        {"its backup is missing", cutShortOnce, missing},
        {"a link stands at its backup's name",
         With(cutShortOnce, LinkAt("set/" + bak, "../other/notes.txt")),
         "its backup " + bak + " is a symbolic link, not its old contents"},
        {"its backup holds something else",
         With(cutShortOnce, Plant{"set/" + bak, "someone's"}),
         "its backup " + bak + " does not hold its old contents"},
        // A file of another length cannot hold them, and is not read.
        {"its backup is far longer than the old contents",
         With(cutShortOnce, SparseAt("set/" + bak, "old channels", 64 << 20)),
         "its backup " + bak + " does not hold its old contents",
         std::nullopt,
         {},
         "",
         bak},
        // Another file linked to the backup's name holds what the journal
        // says, yet it is no old file this save set aside: put in the
        // channel file's place it would go on being the other file too.
        {"its backup is a second name of another file",
         With({Recorded("set/" + jnl, {{true, "cfg.fre", tmp, bak, Print("keep me too"), Print("channels")}}),
               HardLinkAt("set/" + bak, "other/notes.txt")},
              markers),
         notTheOldFile},
        // The old file itself keeps every name it has: the user's own
        // second name, or a snapshot's.
        {"its backup is the old file, which has another name as well",
         With({{"set/keep.fre", "old channels"},
               HardLinkAt("set/" + bak, "set/keep.fre"),
               Recorded("set/" + jnl,
                        [channels](const std::string& dir) {
                            Entry same = channels;
                            same.oldFile = FileIdentity(dir + "/set/keep.fre");
                            return std::vector<Entry>{same};
                        })},
              markers),
         "data;old channels;",
         With(restored, {{"keep.fre", "old channels"}})},
        // Another user who may write the folder put it there.
        {"its backup is another user's file",
         With(cutShortOnce, backup),
         notTheOldFile,
         std::nullopt,
         {bak}},
        // A later save (or none) put the notes there: they stay, while the
        // rest of the set is rolled back.
        {"a file that holds neither its old nor its new contents",
         With({Recorded("set/" + jnl, {{true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old data"), Print("data")},
                                       {true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("old notes"),
                                        Print("new notes")}}),
               {"set/.kq-1-5.bak", "old data"},
               {"set/.kq-1-7.bak", "old notes"}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"})),
         "old data;channels;",
         FolderContents{{"cfg.dat", "old data"}, {"cfg.fre", "channels"}, {"notes.txt", "keep me"}}},
        // Nor is a file of the journal's read whose length is neither the
        // old nor the new contents', however long it is.
        {"a file of the journal's far longer than its old or new contents",
         With({Recorded("set/" + jnl, {{true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data")},
                                       {true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("old notes"),
                                        Print("new notes")}}),
               {"set/.kq-1-5.bak", "data"},
               SparseAt("set/notes.txt", "keep me", longNotes.size())},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"})),
         "data;channels;",
         FolderContents{{"cfg.dat", "data"}, {"cfg.fre", "channels"}, {"notes.txt", longNotes}},
         {},
         "",
         "notes.txt"},
        // Committed, it is rolled forward: what stands at a backup's name
        // and is no old file of the save's stays.
        {"a committed save whose backup holds something else",
         With({committed(journal), {"set/" + bak, "someone's"}}, markers),
         "data;channels;",
         With(untouched, {{bak, "someone's"}})},
        // Its new file went in all the same; the empty file there goes with
        // the other traces.
        {"a file at a temporary file's name",
         With(cutShort, Plant{"set/" + tmp, ""}),
         "data;old channels;",
         restored},
        // An earlier version renamed its journal to commit it, so both of
        // its names may hold it, and both go.
        {"a copy of it under the committed name",
         With(cutShort, Plant{"set/" + jok, bothJournal.bytes}),
         "data;old channels;",
         restored},
        // A journal no record holds at the other name hides neither.
        {"a journal no record holds under the committed name",
         With(cutShort, Plant{"set/" + jok, unrecorded}),
         "data;old channels;",
         With(restored, {{jok, unrecorded}})},
        {"a journal no record holds under its name, its own under the committed name",
         With({{"set/" + jnl, unrecordedOnce},
               Plant{"set/" + jok, journal.bytes, Plant::As::File, {}, 0, 0, journal.save, jnl, true},
               backup},
              markers),
         "data;channels;",
         With(untouched, {{jnl, unrecordedOnce}})},
        // Whole once put back, it loads; the journal keeps what it could
        // not remove, and no backup goes before it.
        {"a temporary file that cannot be removed",
         With(cutShort, Plant{"set/" + tmp, "half"}),
         "data;old channels;",
         With(With(restored, {{tmp, "half"},
                              {jnl, bothJournal.bytes},
                              {".kq-1-4.tmp", "new data"},
                              {".kq-1-5.bak", "data"}}),
              bothMarkers),
         {},
         tmp},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = Contents(folder.dir.file("set"));
        const FolderContents elsewhere = Contents(folder.dir.file("other"));
        std::string loaded;
        {
            FaultyFileSystem seam;
            for (const std::string& name : c.foreign) seam.ForeignOwner(name);
            if (!c.undeletable.empty()) seam.Undeletable(c.undeletable);
            if (c.meanwhile) c.meanwhile(seam, folder.dir);
            loaded = folder.Load();
            if (!c.unread.empty()) EXPECT_EQ(seam.ReadsOf(c.unread), 0) << c.what;
        }
        if (c.after)
            EXPECT_EQ(loaded, c.loads) << c.what;
        else
            EXPECT_NE(loaded.find(c.loads), std::string::npos) << c.what << ": " << loaded;
        EXPECT_EQ(Contents(folder.dir.file("set")), c.after.value_or(before)) << c.what;
        EXPECT_EQ(Contents(folder.dir.file("other")), elsewhere) << c.what;
        EXPECT_EQ(RecordsLeft() > 0, folder.RecordedJournalLeft()) << c.what;
        // A set refused stays refused to a save too, which follows no link
        // it was handed.
        if (!c.after) {
            FaultyFileSystem seam;
            for (const std::string& name : c.foreign) seam.ForeignOwner(name);
            EXPECT_NE(folder.Save().find(c.loads), std::string::npos) << c.what;
            EXPECT_EQ(Contents(folder.dir.file("other")), elsewhere) << c.what;
        }
    }
}

// Another user's save cut short beside the set keeps only the files his
// journal names, and only from a save: a load of them reads them where
// they stand whole and says so, while the rest of the set is loaded and
// saved as if it were not there. None of it is ever carried out.
TEST(PlantedJournal, AnotherUsersCutShortSaveIsNamedAndBlocksOnlyItsFiles) {
    const ScopedStateHome state;
    const std::string journal = ".kq-1-3.jnl";
    const std::string marker = MarkerName("notes.txt");
    PlantedFolder folder(
        With({{"set/" + journal, JournalText({{false, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("keep me")}})}},
             MarkersOf(journal, {"notes.txt"})));
    FaultyFileSystem seam;
    seam.ForeignOwner(journal);
    seam.ForeignOwner(marker);
    const FolderContents before = folder.Everything();
    const std::string where = "<set>/" + journal, written = Written("set/" + journal, kOnVm2);
    EXPECT_EQ(folder.Load(), "data;channels;");
    EXPECT_EQ(folder.Load({"notes.txt"}),
              folder.Filled("keep me;\n" + ReadBeside(where, journal, Theirs(), "notes.txt", written)));
    EXPECT_EQ(folder.Save({"notes.txt"}),
              folder.Filled("elsewhere: " + NotVouched(where, journal, Theirs(), false, "notes.txt", written,
                                                       "notes.txt holds its new contents")));
    EXPECT_EQ(folder.Everything(), before);
    EXPECT_EQ(folder.Save(), "");
    EXPECT_EQ(folder.Everything(), With(before, {{"set/cfg.dat", "new cfg.dat"}, {"set/cfg.fre", "new cfg.fre"}}));
}

// However many files a journal names, a message names a few: a save of the
// user's own by its entries, a journal nothing vouches for by the files of
// the set whose markers led to it.
TEST(PlantedJournal, AMessageNamesAFewFilesOfALongJournal) {
    const ScopedStateHome state;
    // Cut short with the backup of the data file lost.
    std::vector<Entry> entries{{true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old data"), Print("data")}};
    for (int i = 1; i <= 1000; ++i) {
        const std::string at = std::to_string(i);
        entries.push_back({false, "f" + at, ".kq-2-" + at + ".tmp", ".kq-3-" + at + ".bak", "-", Print("x")});
    }
    const std::string journal = ".kq-1-3.jnl";
    {
        PlantedFolder folder(With({Recorded("set/" + journal, entries)}, MarkersOf(journal, {"cfg.dat"})));
        EXPECT_EQ(folder.Load(), "cut short: " + folder.dir.file("set/cfg.dat") +
                                     ": An interrupted save of cfg.dat, f1, f2 and 998 more could not be finished (its "
                                     "old contents are missing); " +
                                     journal +
                                     " keeps its record: cfg.dat holds its new contents; made whole again, the set "
                                     "stands as that save left it");
    }

    entries.insert(entries.begin() + 1,
                   {{true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old channels"), Print("channels")},
                    {true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("old notes"), Print("keep me")}});
    const std::vector<std::string> set{"cfg.dat", "cfg.fre", "notes.txt", "f1", "f2"};
    PlantedFolder theirs(
        With({{"set/" + journal, JournalText(entries, 5)}}, MarkersOf(journal, set, "set", EarlierMarker)));
    EXPECT_EQ(theirs.Load(set),
              theirs.Filled("refused: " +
                            NotVouched("<set>/" + journal, journal, His(), true, "cfg.dat, cfg.fre, notes.txt and 2 more",
                                       Written("set/" + journal, kOnVm2, true),
                                       "cfg.dat, cfg.fre and notes.txt hold their new contents; f1 and f2 have no file, "
                                       "as before that save",
                                       Blocked("cfg.dat", "its old contents are missing"))));
}

// A journal's file outside its folder is carried out by a load of a set
// that resolves to it: a channel file linked into that folder.
TEST(PlantedJournal, AFileOutsideItsFolderIsFinishedByTheSetLinkedToIt) {
    const ScopedStateHome state;
    const std::string jnl = ".kq-1-4.jnl";
    // A save of cfg.dat that died once its new channel file was in place:
    // the old one waits under its backup name, and the marker beside it
    // leads to the journal beside the data file.
    PlantedFolder folder({Recorded("set/" + jnl, {{true, "../other/cfg.fre", "../other/.kq-1-1.tmp",
                                                   "../other/.kq-1-2.bak", Print("channels"), Print("new channels")}}),
                          {"other/.kq-1-2.bak", "channels"},
                          {"other/" + MarkerName("cfg.fre"), Marker("../set/" + jnl, "cfg.fre")}});
    const std::string journal = folder.dir.read("set/" + jnl);
    fs::remove(folder.dir.file("set/cfg.fre"));
    folder.dir.write("other/cfg.fre", "new channels");
    fs::create_symlink("../other/cfg.fre", folder.dir.file("set/cfg.fre"));
    const std::string marker = "other/" + MarkerName("cfg.fre");
    // A save of a set that does not resolve to it leaves it, marker and
    // all: its journal stands elsewhere, yet stands.
    for (const char* each : {"set/notes.txt", "other/notes.txt"}) {
        FinishSavesOf({folder.dir.file(each)});
        EXPECT_EQ(folder.dir.read("other/cfg.fre"), "new channels") << each;
        EXPECT_EQ(folder.dir.read("set/" + jnl), journal) << each;
        EXPECT_EQ(folder.dir.read(marker), Marker("../set/" + jnl, "cfg.fre")) << each;
        EXPECT_EQ(RecordsLeft(), 1) << each;
    }
    EXPECT_EQ(folder.Load(), "data;channels;");
    EXPECT_TRUE(NoTemporaryFiles(folder.dir.file("set")));
    EXPECT_TRUE(NoTemporaryFiles(folder.dir.file("other")));
    EXPECT_EQ(RecordsLeft(), 0);
}

// Looks at one file's name, counted, and which of them came just before
// the open of the file that was then removed.
struct CountedLooks : FaultyFileSystem {
    explicit CountedLooks(std::string path) : path(std::move(path)) {}
    int StatusAt(int folder, const std::string& name, struct stat& st) override {
        if (PathOf(folder, name) == path && ++looks == before && meanwhile) meanwhile();
        return FaultyFileSystem::StatusAt(folder, name, st);
    }
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        if (PathOf(folder, name) == path) openedAfter = looks;
        return FaultyFileSystem::OpenAt(folder, name, flags, mode);
    }
    int UnlinkAt(int folder, const std::string& name) override {
        if (PathOf(folder, name) == path && removedAfter == 0) removedAfter = openedAfter;
        return FaultyFileSystem::UnlinkAt(folder, name);
    }
    std::string path;
    int looks = 0;
    int openedAfter = 0;   // the look before the latest open of the file
    int removedAfter = 0;  // the look before the open the file was removed after
    int before = 0;        // the look `meanwhile` runs before
    std::function<void()> meanwhile;
};

// Whoever may write the folder may change what stands at a name between
// the look at it and the open that follows, or between the read of a
// journal and its removal: what was opened is not taken for what was looked
// at or read. A journal swapped for another of the same length just before
// the record's save removes it is not removed as the record's; the save is
// finished from the record all the same.
TEST(PlantedJournal, WhatChangesBetweenALookAndTheOpenThatFollowsIsNotTakenForWhatWasLookedAt) {
    const ScopedStateHome state;
    const std::string journal = ".kq-1-3.jnl";
    const Plant recorded = Recorded("set/" + journal, {{true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak",
                                                        Print("old channels"), Print("channels")}});
    const std::vector<Plant> cutShort =
        With({recorded, {"set/.kq-1-2.bak", "old channels"}}, MarkersOf(journal, {"cfg.fre"}));
    int removedAfter = 0;
    {
        PlantedFolder folder(cutShort);
        CountedLooks counting(folder.dir.file("set/" + journal));
        EXPECT_EQ(folder.Load(), "data;old channels;");
        removedAfter = counting.removedAfter;
    }
    ASSERT_GT(removedAfter, 0);
    // The same but for one digit of the old file's fingerprint.
    std::string another = recorded.bytes;
    const std::size_t digit = another.find(Print("old channels")) + Print("old channels").size() - 1;
    another[digit] = another[digit] == '0' ? '1' : '0';
    PlantedFolder folder(cutShort);
    const auto swap = [&](const std::string& name, const std::string& bytes) {
        folder.dir.write("set/swap", bytes);
        fs::rename(folder.dir.file("set/swap"), folder.dir.file("set/" + name));
    };
    {
        CountedLooks swapping(folder.dir.file("set/" + journal));
        swapping.before = removedAfter;
        swapping.meanwhile = [&] { swap(journal, another); };
        EXPECT_EQ(folder.Load(), "data;old channels;");
        EXPECT_GE(swapping.looks, removedAfter);
    }
    EXPECT_EQ(folder.dir.read("set/" + journal), another);
    EXPECT_EQ(RecordsLeft(), 0);

    // The same for any trace: a file swapped in between the look and the
    // open is not opened as the one looked at.
    const std::string temp = ".kq-1-9.tmp";
    folder.dir.write("set/" + temp, "left");
    platform::Folders folders;
    const auto place = std::get<platform::Place>(folders.File(folder.dir.file("set/" + temp)));
    FaultyFileSystem swapping;
    swapping.beforeOpen = [&](const std::string&) { swap(temp, "another file"); };
    platform::traces::TraceFile opened = platform::traces::OpenTrace(place);
    EXPECT_LT(opened.fd, 0);
    EXPECT_EQ(opened.error, ENOENT);
    opened.Close();
}

// A marker that leads to a journal standing stays until that journal is
// carried out, whichever other journal of its file is carried out first.
TEST(PlantedMarker, AMarkerStaysWhileTheJournalItNamesStands) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    PlantedFolder folder({
        // Committed, and finished by the load: the notes' marker leads to it.
        Recorded("set/.kq-1-1.jnl",
                 {{true, "cfg.dat", ".kq-1-2.tmp", ".kq-1-3.bak", Print("old data"), Print("data")},
                  {false, "notes.txt", ".kq-1-8.tmp", ".kq-1-9.bak", "-", Print("keep me")}},
                 true),
        {"set/.kq-1-3.bak", "old data"},
        {"set/" + MarkerName("notes.txt"), Marker(".kq-1-1.jnl", "notes.txt")},
        // Cut short with its backup lost: it stays, and so does its marker.
        Recorded("set/.kq-1-5.jnl", {{true, "cfg.dat", ".kq-1-6.tmp", ".kq-1-7.bak", Print("older data"), Print("data")}}),
        {"set/" + marker, Marker(".kq-1-5.jnl", "cfg.dat")},
    });
    EXPECT_NE(folder.Load({"cfg.dat", "notes.txt"}).find("its old contents are missing"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.dir.file("set/.kq-1-1.jnl")));
    EXPECT_FALSE(fs::exists(folder.dir.file("set/" + MarkerName("notes.txt"))));
    EXPECT_TRUE(fs::exists(folder.dir.file("set/.kq-1-5.jnl")));
    EXPECT_EQ(folder.dir.read("set/" + marker), Marker(".kq-1-5.jnl", "cfg.dat"));
    EXPECT_EQ(RecordsLeft(), 1);
}

// A marker that leads to no journal, or a temporary file that no journal
// names, is removed only where it is this user's own and nobody holds it,
// whichever version left it and whatever it holds: not another user's, nor
// one he may not open. A marker he may not open is no save of his, and the
// load does not wait for it.
TEST(PlantedMarker, AStaleTraceGoesOnlyWhereItIsTheUsersOwn) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    const std::string nowhere = ".kq-1-5.jnl";
    struct Case {
        const char* what;
        Plant planted;
        bool goes;
        bool others = false;      // the file shows another owner
        bool unopenable = false;  // this user may not open it
    };
    const Case cases[] = {
        {"this user's marker", {"set/" + marker, Marker(nowhere, "cfg.dat")}, true},
        {"an earlier version's marker of his", {"set/" + marker, EarlierMarker(nowhere, "cfg.dat")}, true},
        {"an earlier version's marker of his, ending with its mark",
         {"set/" + marker, MarkerText(2, nowhere, "cfg.dat")},
         true},
        // Its save died before it wrote a byte of it, or while it did.
        {"an empty marker of his", {"set/" + marker, ""}, true},
        {"a marker of his cut short as it was written", {"set/" + marker, Marker(nowhere, "cfg.dat").substr(0, 15)}, true},
        {"another user's marker", {"set/" + marker, Marker(nowhere, "cfg.dat")}, false, true},
        {"a marker this user may not open", {"set/" + marker, Marker(nowhere, "cfg.dat")}, false, true, true},
        {"this user's temporary file", {"set/.kq-1-6.tmp", "half"}, true},
        {"his temporary file, named as an earlier version named it", {"set/.kq-1-6-0123456789abcdef.tmp", "half"},
         true},
        {"another user's temporary file", {"set/.kq-1-6.tmp", "half"}, false, true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder({c.planted});
        FaultyFileSystem seam;
        if (c.others) seam.ForeignOwner(platform::traces::NameOf(c.planted.path));
        if (c.unopenable) seam.Unopenable(platform::traces::NameOf(c.planted.path));
        EXPECT_EQ(folder.Load(), "data;channels;") << c.what;
        EXPECT_EQ(fs::exists(folder.dir.file(c.planted.path)), !c.goes) << c.what;
    }
}

// A marker that cannot be opened for another reason than that this user may
// not (a disk error) may stand for a save of the set under way or cut
// short: the load waits for it, then refuses the set, saying why, rather
// than read it half saved.
TEST(PlantedMarker, AMarkerThatCannotBeReadForADiskErrorKeepsTheSetFromALoad) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    PlantedFolder folder({{"set/" + marker, Marker(".kq-1-5.jnl", "cfg.dat")}});
    const platform::ScopedLockPatience briefly{std::chrono::milliseconds(0)};
    FaultyFileSystem seam;
    seam.FailReads(marker, EIO);
    EXPECT_EQ(folder.Load(), folder.Filled("refused: <set>/" + marker + ": Input/output error"));
    EXPECT_TRUE(fs::exists(folder.dir.file("set/" + marker)));
}

// Whatever stands at the name of a file's marker and is no marker of a save
// under way is in a save's way at once, named with where it stands. Only a
// marker of the user's own that leads nowhere is replaced; one that leads
// to another user's journal is that journal's to name. A load looks past
// whatever is no marker of a save.
TEST(PlantedMarker, WhatStandsInAMarkersWayIsNamedAtOnce) {
    const ScopedStateHome state;
    const std::string marker = MarkerName("cfg.dat");
    const std::string at = "set/" + marker;
    // The user is told to move what is his own; another user's file may be
    // his to move alone, and the set is saved elsewhere.
    const auto inTheWay = [&](const std::string& what, const std::string& more = "") {
        const bool others = what.find("'s") != std::string::npos;
        return (others ? "elsewhere: <set>/" : "refused: <set>/") + marker + ": " + what +
               " stands where the save marker of cfg.dat goes" + more + "; nothing was changed" +
               (others ? "" : ": move it elsewhere, then save again");
    };
    const std::string hisJournal = ".kq-1-1.jok";
    const Plant foreignJournal{
        "set/" + hisJournal,
        JournalText({{true, "cfg.dat", ".kq-1-2.tmp", ".kq-1-3.bak", Print("old data"), Print("data")}}, 6)};
    const std::string written = Written("set/" + hisJournal, kOnVm2, true);
    const std::string nowhere = ".kq-1-5.jnl";
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::string says;  // "" when the save goes through ("<set>": the set's folder)
        std::vector<std::string> foreign = {};
        bool noLocks = false;     // the file system keeps no locks
        bool unreadable = false;  // this user may not open it
        std::string loads = "data;channels;";
    };
    const Case cases[] = {
        {"a dangling link", {LinkAt(at, "/nonexistent")}, inTheWay("A symbolic link")},
        {"a link to a file", {LinkAt(at, "../other/notes.txt")}, inTheWay("A symbolic link")},
        {"a named pipe", {PipeAt(at)}, inTheWay("A named pipe")},
        {"a folder", {FolderAt(at)}, inTheWay("A folder")},
        {"another user's marker leading nowhere", {{at, Marker(nowhere, "cfg.dat")}}, inTheWay("A file of " + Bob() + "'s"),
         {marker}},
        {"another user's marker leading nowhere, where the file system keeps no locks",
         {{at, Marker(nowhere, "cfg.dat")}},
         inTheWay("A file of " + Bob() + "'s"),
         {marker},
         true},
        {"another user's marker of an earlier version leading nowhere",
         {{at, EarlierMarker(nowhere, "cfg.dat")}},
         inTheWay("A file of " + Bob() + "'s"),
         {marker}},
        {"this user's marker leading nowhere", {{at, Marker(nowhere, "cfg.dat")}}, ""},
        {"an earlier version's marker of the user's own leading nowhere", {{at, EarlierMarker(nowhere, "cfg.dat")}}, ""},
        // Named where the journal stands, as a load names it.
        {"another user's marker of a journal that stands",
         {foreignJournal, {at, MarkerText(2, ".kq-1-1.jnl", "cfg.dat")}},
         "elsewhere: " + NotVouched("<set>/" + hisJournal, hisJournal, Theirs(), false, "cfg.dat", written,
                                    "cfg.dat holds its new contents"),
         {marker, hisJournal},
         false,
         false,
         "data;channels;\n" + ReadBeside("<set>/" + hisJournal, hisJournal, Theirs(), "cfg.dat", written)},
        // A superuser's save cut short where a marker is created in place
        // (no hard links, no rename that replaces nothing) leaves one the
        // user may not read: it is named with its owner.
        {.what = "another user's marker this user may not read",
         .planted = {{at, Marker(nowhere, "cfg.dat")}},
         .says = inTheWay("A file of " + Bob() + "'s", ", and this user may not read it"),
         .foreign = {marker},
         .unreadable = true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        const auto as = [&](FaultyFileSystem& seam) {
            for (const std::string& name : c.foreign) seam.ForeignOwner(name);
            if (c.noLocks) seam.NoLocks();
            if (c.unreadable) seam.Unopenable(marker);
        };
        // In a process of its own, so a save that never stops fails the
        // case instead of hanging the test.
        ChildProcess saver([&](int, ChildProcess::Parent&) {
            FaultyFileSystem seam;
            as(seam);
            return folder.Save();
        });
        const std::string saved = saver.Run(0);
        if (c.says.empty()) {
            EXPECT_EQ(saved, "") << c.what;
            EXPECT_EQ(folder.Load(), "new cfg.dat;new cfg.fre;") << c.what;
            EXPECT_TRUE(NoTemporaryFiles(folder.dir.file("set"))) << c.what;
            continue;
        }
        EXPECT_EQ(saved, folder.Filled(c.says)) << c.what;
        EXPECT_EQ(folder.Everything(), before) << c.what;
        FaultyFileSystem seam;
        as(seam);
        EXPECT_EQ(folder.Load(), folder.Filled(c.loads)) << c.what;
    }
}

}  // namespace
