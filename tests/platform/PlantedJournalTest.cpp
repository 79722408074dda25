// A journal or marker found on disk is carried out only where its own save
// could have written it: a journal is found only through the markers of a
// set's files, and one the file layer did not write, another user's, one
// reached through a link or with a second name, one longer than the file
// layer writes, or one that leads elsewhere changes no file when a set
// beside it is loaded; a roll-back puts back only the old contents its
// journal records, and reads no further than their length; and whatever
// stands at a marker's name is named at once when it is in a save's way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "SavedSet.h"
#include "TempDir.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;

std::string Field(const std::string& text) { return " " + std::to_string(text.size()) + ":" + text; }

// An entry of a journal as the file layer writes it: E1 when an old file
// was there, then the file, its temporary file and backup, and the old and
// new file's fingerprints ("-" for none).
std::string Entry(bool hadOld, const std::string& target, const std::string& temp, const std::string& backup,
                  const std::string& old = "-", const std::string& fresh = "-") {
    std::string line = hadOld ? "E1" : "E0";
    for (const std::string& field : {target, temp, backup, old, fresh}) line += Field(field);
    return line + "\n";
}

std::string Journal(const std::vector<std::string>& entries) {
    std::string text = "KQSAVE 3\n";
    for (const std::string& e : entries) text += e;
    return text + "END\n";
}

// The same as this version writes it: first the program that wrote it (a
// process of another machine), and each entry with the old file's owner as
// a 6th field ("-" for none).
std::string Owned(std::string entry, const std::string& owner = "-") {
    entry.insert(entry.size() - 1, Field(owner));
    return entry;
}
std::string CurrentJournal(const std::vector<std::string>& entries, const std::string& head = "KQSAVE 4\n") {
    std::string text = head + "W";
    for (const char* field : {"vm2", "-", "-", "-", "4242", "0"}) text += Field(field);
    text += "\n";
    for (const std::string& e : entries) text += e;
    return text + "END\n";
}

// An entry of a save that writes the new contents over the old file itself
// (a journal of the 5th version): the old file's owner, which file it was,
// and "W".
std::string WrittenOver(const std::string& entry, const std::string& oldFile) {
    std::string line = Owned(entry);
    line.insert(line.size() - 1, Field(oldFile) + Field("W"));
    return line;
}
std::string WrittenOverJournal(const std::vector<std::string>& entries) {
    return CurrentJournal(entries, "KQSAVE 5\n");
}
// The same for a file its save renames a new one over.
std::string RenamedOver(const std::string& entry) {
    std::string line = Owned(entry);
    line.insert(line.size() - 1, Field("-") + Field("R"));
    return line;
}
// "<device>:<inode>" of the file at `path`, as a journal records it.
std::string IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "0:0";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Why another user's save cut short in `folder`, which he may not write, is
// not finished: by his program alone, once he may.
std::string MayNotWriteIn(const std::string& set, const std::string& him, const std::string& folder) {
    return "A save of " + set + " by " + him + " was cut short, and " + him + " may not write in " + folder +
           " now: once he may, it is finished by his program opening the file";
}

std::string Print(const std::string& bytes) {
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    return platform::traces::FingerprintOfBytes(data).Text();
}

// The name of the marker beside a file named `name`, and what a marker
// naming `journal` (as written, from the marker's folder) holds.
std::string MarkerName(const std::string& name) {
    return platform::traces::NameOf(platform::traces::MarkerOf("/" + name));
}
std::string Marker(const std::string& journal, const std::string& name) {
    return "KQMARK 1\n" + Field(journal) + Field(name) + "\n";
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

// The markers a save of the files `names` of `folder` leaves beside them,
// each leading to `journal` (named from that folder, uncommitted).
std::vector<Plant> MarkersOf(const std::string& journal, const std::vector<std::string>& names,
                             const std::string& folder = "set") {
    std::vector<Plant> markers;
    for (const std::string& name : names) markers.push_back({folder + "/" + MarkerName(name), Marker(journal, name)});
    return markers;
}

// A set cfg.dat + cfg.fre, a file beside it and one in another folder, with
// whatever a case plants among them.
struct PlantedFolder {
    TempDir dir;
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
        }
    }
    std::vector<std::string> Files(const std::vector<std::string>& names) const {
        std::vector<std::string> files;
        for (const std::string& name : names) files.push_back(dir.file("set/" + name));
        return files;
    }
    // What a load of `names` (in set/) reads, or why it is refused.
    std::string Load(const std::vector<std::string>& names = {"cfg.dat", "cfg.fre"}) const {
        const std::vector<std::string> files = Files(names);
        const auto read = platform::ReadSteadily(files, [&] {
            std::string out;
            for (const std::string& f : files) out += ReadWithoutWaiting(f) + ";";
            return out;
        });
        if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return "refused: " + refused->Text();
        return std::get<std::string>(read);
    }
    // Saves "new <name>" into each of `names`: "" when saved, else why not.
    std::string Save(const std::vector<std::string>& names = {"cfg.dat", "cfg.fre"}) const {
        platform::StagedFiles save;
        const std::vector<std::string> files = Files(names);
        bool saved = save.Reserve(files);
        for (std::size_t i = 0; i < files.size(); ++i) saved = saved && save.Stage(files[i], Bytes("new " + names[i]));
        saved = saved && save.Commit();
        return saved ? "" : save.Problem() ? save.Problem()->Text() : "not saved";
    }
    FolderContents Everything() const {
        FolderContents all;
        for (const char* folder : {"set", "other"})
            for (const auto& [name, bytes] : Contents(dir.file(folder))) all[std::string(folder) + "/" + name] = bytes;
        return all;
    }
};

const std::string kUnreadable = "its record cannot be read";

// The set's folder, open to anyone.
std::vector<Plant> OpenToAnyone() { return {{"set", "", Plant::As::Folder, {}, 0, 0777}}; }

// A journal of a save that wrote the notes over in place, with its backup
// (and the data file as it is): rolled back, it would write his backup over
// them.
std::vector<Plant> WritingOverNotes() {
    return {{"set/.kq-1-2.bak", "his text"},
            {"set/.kq-1-3.jnl", "", Plant::As::File, [](const std::string& dir) {
                 return WrittenOverJournal(
                     {RenamedOver(Entry(true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data"))),
                      WrittenOver(Entry(true, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his text"),
                                        Print("keep me")),
                                  IdentityOf(dir + "/set/notes.txt"))});
             }}};
}

std::vector<Plant> With(std::vector<Plant> plants, const Plant& more) {
    plants.push_back(more);
    return plants;
}
std::vector<Plant> With(std::vector<Plant> plants, const std::vector<Plant>& more) {
    plants.insert(plants.end(), more.begin(), more.end());
    return plants;
}
FolderContents With(FolderContents contents, const FolderContents& more) {
    contents.insert(more.begin(), more.end());
    return contents;
}

TEST(PlantedJournal, OneItsOwnSaveCouldNotHaveWrittenChangesNoFile) {
    const std::string nul(1, '\0');
    const std::string bob = platform::traces::UserName(::geteuid() + 1);
    // Carried out, this journal would put what stands at its backup's name
    // in the channel file's place.
    const std::vector<Plant> replacing = {
        {"set/.kq-1-2.bak", "someone's"},
        {"set/.kq-1-3.jnl", Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak", Print("someone's"),
                                           Print("channels"))})}};
    const std::vector<Plant> openFolder = OpenToAnyone();
    const std::vector<Plant> writingOverNotes = WritingOverNotes();
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::vector<std::string> foreign = {};  // parts of the paths of another user's files
        // What a load of cfg.dat + cfg.fre says: "" when it reads them.
        std::string refused = "";
        std::string unread = "";      // a part of the path of a file never read
        std::string unopenable = "";  // a part of the path of a file the user may not open
        bool saves = false;           // a save of the set goes through too
        bool noLocks = false;         // on a file system that keeps no locks
    };
    const Case cases[] = {
        // The system sees a name only up to a NUL byte, so every check of
        // the whole name passes while the file before it is removed. Such a
        // journal cannot be read; committed, it blocks nothing.
        {"a NUL byte beside the set",
         With({{"set/.kq-1-3.jok", Journal({Entry(true, "notes.txt" + nul + "/x", "notes.txt" + nul + "/.kq-1-1.tmp",
                                                  "notes.txt" + nul + "/.kq-1-2.bak")})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat"}))},
        {"a NUL byte in another folder",
         With({{"set/.kq-1-3.jok",
                Journal({Entry(true, "../other/notes.txt" + nul + "/x", "../other/notes.txt" + nul + "/.kq-1-1.tmp",
                               "../other/notes.txt" + nul + "/.kq-1-2.bak")})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat"}))},
        {"a NUL byte naming the set's own channel file",
         With({{"set/.kq-1-3.jok", Journal({Entry(true, "cfg.fre" + nul + "/x", "cfg.fre" + nul + "/.kq-1-1.tmp",
                                                  "cfg.fre" + nul + "/.kq-1-2.bak")})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"}))},
        // Not committed, it may name any file of its folder.
        {"a NUL byte, not committed",
         With({{"set/.kq-1-3.jnl", Journal({Entry(false, "cfg.fre" + nul + "/x", "cfg.fre" + nul + "/.kq-1-1.tmp",
                                                  "cfg.fre" + nul + "/.kq-1-2.bak", "-", Print("channels"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {},
         kUnreadable},
        {"a NUL byte ending a file of the set's folder",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(false, "notes.txt" + nul, ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("keep me"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat"})),
         {},
         kUnreadable},
        // Its temporary file or backup would be a file of the folder, or of
        // another folder, that no save of the set wrote.
        {"a backup that is a plain file of the folder",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", "notes.txt", Print("keep me"), Print("channels"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {},
         kUnreadable},
        {"a temporary file that is a plain file of the folder",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(true, "cfg.fre", "notes.txt", ".kq-1-2.bak", Print("channels"), Print("new"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {},
         kUnreadable},
        {"a backup in another folder",
         With({{"other/.kq-1-2.bak", "old channels"},
               {"set/.kq-1-3.jnl", Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", "../other/.kq-1-2.bak",
                                                  Print("old channels"), Print("channels"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {},
         kUnreadable},
        // Its new file would be another save's backup, the only copy of a file.
        {"a file named like another save's backup",
         With({{"set/.kq-7-7.bak", "only copy"},
               {"set/.kq-1-3.jnl",
                Journal({Entry(false, ".kq-7-7.bak", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("only copy"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat"})),
         {},
         kUnreadable},
        // This version's save records what each new file holds: an entry
        // without it is no record of this version's, and is never rolled
        // back as an earlier version's would be, which takes any backup of
        // the journal's owner for the old file.
        {"an entry of this version without its new file's fingerprint",
         With({{"set/.kq-1-2.bak", "someone's"},
               {"set/.kq-1-3.jnl", CurrentJournal({Owned(Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak",
                                                               Print("someone's"), "-"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {},
         kUnreadable},
        // Longer than any journal the file layer writes: not read at all.
        {"a journal longer than a journal can be",
         With({SparseAt("set/.kq-1-3.jnl", Journal({}), 2 << 20)}, MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {},
         kUnreadable,
         ".kq-1-3.jnl"},
        // Its new file would be the other folder's notes, which no save of
        // cfg.dat wrote: only a set that resolves to it may finish it, not a
        // recovery of either folder.
        {"a new file in another folder",
         With({{"set/.kq-1-3.jnl", Journal({Entry(false, "../other/notes.txt", "../other/.kq-1-1.tmp",
                                                  "../other/.kq-1-2.bak", "-", Print("keep me too"))})}},
              MarkersOf("../set/.kq-1-3.jnl", {"notes.txt"}, "other"))},
        // In a folder several users write, a journal of another user's.
        {"another user's new file beside the set",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(false, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("keep me"))})}},
              MarkersOf(".kq-1-3.jnl", {"notes.txt"})),
         {".kq-1-3.jnl", MarkerName("notes.txt")}},
        // His record is not quoted: the set is named by the files whose
        // markers led to it, never by the names his journal holds.
        {"another user's journal naming a file with a line break",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(false, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("data")),
                         Entry(false, "x\nThe save of everything was finished", ".kq-1-4.tmp", ".kq-1-5.bak", "-",
                               Print("x"))})}},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat"})),
         {".kq-1-3.jnl", MarkerName("cfg.dat")},
         "A save of cfg.dat by " + bob + " was cut short, and " + bob + " may not write in "},
        // A link at a journal's name is read as if its names were counted
        // from the link's folder: a file put at the backup name it names
        // would be renamed over the data file. Nothing but a file at a
        // journal's name is a journal. (The markers that lead nowhere here
        // are another user's, who may write the folder: this user's own
        // would go as stale.)
        {"a journal linked from elsewhere",
         With({{"other/.kq-1-1.jnl",
                Journal({Entry(true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("someone's"), Print("data"))})},
               LinkAt("set/.kq-1-9.jnl", "../other/.kq-1-1.jnl"),
               {"set/.kq-1-2.bak", "someone's"}},
              MarkersOf(".kq-1-9.jnl", {"cfg.dat"})),
         {MarkerName("cfg.dat")}},
        {"a named pipe at a journal's name",
         With({PipeAt("set/.kq-1-9.jnl")}, MarkersOf(".kq-1-9.jnl", {"cfg.dat"})),
         {MarkerName("cfg.dat")}},
        {"a folder at a journal's name",
         With({FolderAt("set/.kq-1-9.jnl")}, MarkersOf(".kq-1-9.jnl", {"cfg.dat"})),
         {MarkerName("cfg.dat")}},
        // A file of the user's that anyone may write, linked to a journal's
        // or marker's name from elsewhere: anyone may have written what it
        // holds, so it is no journal or marker of a save's (one nobody else
        // may write counts wherever it is linked, as in a snapshot).
        {"a hard link of the user's world-writable file at a journal's name",
         With({AnyoneMayWrite({"other/saved.txt", replacing[1].bytes}), replacing[0],
               HardLinkAt("set/.kq-1-3.jnl", "other/saved.txt")},
              MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {MarkerName("cfg.fre")}},
        {"another user's marker anyone may write, linked from elsewhere",
         With(replacing, {AnyoneMayWrite({"other/marker.txt", Marker(".kq-1-3.jnl", "cfg.fre")}),
                          HardLinkAt("set/" + MarkerName("cfg.fre"), "other/marker.txt")}),
         {MarkerName("cfg.fre")}},
        {"this user's marker anyone may write, linked from elsewhere",
         With(replacing, {AnyoneMayWrite({"other/marker.txt", Marker(".kq-1-3.jnl", "cfg.fre")}),
                          HardLinkAt("set/" + MarkerName("cfg.fre"), "other/marker.txt")})},
        // One name is no sign of whose text a file holds: another user who
        // may write a folder where the user has a file anyone may write
        // writes a journal into it, links it at a journal's name here, and
        // removes the first name.
        {"the user's world-writable file with one name at a journal's name",
         With({AnyoneMayWrite(replacing[1]), replacing[0]}, MarkersOf(".kq-1-3.jnl", {"cfg.fre"})),
         {MarkerName("cfg.fre")}},
        {"many names of the user's world-writable file at a journal's names",
         With({AnyoneMayWrite({"other/saved.txt", replacing[1].bytes}), replacing[0],
               HardLinkAt("set/.kq-1-3.jnl", "other/saved.txt"), HardLinkAt("set/.kq-1-3.jok", "other/saved.txt"),
               HardLinkAt("set/.kq-2-3.jnl", "other/saved.txt")},
              With(MarkersOf(".kq-1-3.jnl", {"cfg.fre"}), MarkersOf(".kq-2-3.jnl", {"cfg.dat"}))),
         {MarkerName("cfg.fre"), MarkerName("cfg.dat")}},
        // Another user who may write the folder, though not a file of it,
        // writes a journal whose save wrote over that file in place: its
        // roll-back would write his backup over the user's file.
        {"another user's journal writing over a file he may not write",
         With(With(openFolder, writingOverNotes), MarkersOf(".kq-1-3.jnl", {"cfg.dat", "notes.txt"})),
         {".kq-1-3.jnl", ".kq-1-2.bak", MarkerName("cfg.dat"), MarkerName("notes.txt")}},
        // Nor over a file he may write that is none of the files whose
        // markers lead to his journal.
        {"another user's journal writing over a file no marker of his leads from",
         With(With(openFolder, {AnyoneMayWrite({"set/notes.txt", "keep me"})}),
              With(writingOverNotes, MarkersOf(".kq-1-3.jnl", {"cfg.dat"}))),
         {".kq-1-3.jnl", ".kq-1-2.bak", MarkerName("cfg.dat")}},
        // Where nothing tells whether his save still runs, his record is
        // not quoted either: not even the machine it names.
        {.what = "another user's journal where nothing tells his save is gone",
         .planted = With({{"set/.kq-1-3.jnl", CurrentJournal({Owned(Entry(false, "cfg.dat", ".kq-1-1.tmp",
                                                                         ".kq-1-2.bak", "-", Print("data")))})}},
                         MarkersOf(".kq-1-3.jnl", {"cfg.dat"})),
         .foreign = {".kq-1-3.jnl", MarkerName("cfg.dat")},
         .refused = "A save of cfg.dat by " + bob +
                    " may still be under way, and this file system keeps no locks that would tell; once it has "
                    "ended, only " + bob + " can finish it, by opening the file in this program",
         .noLocks = true},
        // Longer than any marker can be: not read at all.
        {"a marker longer than a marker can be",
         With(replacing, SparseAt("set/" + MarkerName("cfg.fre"), Marker(".kq-1-3.jnl", "cfg.fre"), 2 << 20)),
         {MarkerName("cfg.fre")},
         "",
         MarkerName("cfg.fre")},
        // A marker counts only where it leads to a journal that names its
        // file: else anyone who may write the set's folder (here another
        // user) could have a load carry out any journal of the user's
        // elsewhere.
        {"a marker naming a journal of another folder",
         {{"other/.kq-1-1.jnl", Journal({Entry(false, "notes.txt", ".kq-1-2.tmp", ".kq-1-3.bak", "-",
                                               Print("keep me too"))})},
          {"set/" + MarkerName("cfg.dat"), Marker("../other/.kq-1-1.jnl", "cfg.dat")}},
         {MarkerName("cfg.dat")}},
        {"a marker naming a journal by its whole path",
         {{"other/.kq-1-1.jnl", Journal({Entry(false, "notes.txt", ".kq-1-2.tmp", ".kq-1-3.bak", "-",
                                               Print("keep me too"))})},
          {"set/" + MarkerName("cfg.dat"), "", Plant::As::File,
           [](const std::string& dir) { return Marker(dir + "/other/.kq-1-1.jnl", "cfg.dat"); }}},
         {MarkerName("cfg.dat")}},
        {"a marker naming a committed journal of another folder",
         {{"other/.kq-1-3.bak", "another save's backup"},
          {"other/.kq-1-1.jok", Journal({Entry(true, "notes.txt", ".kq-1-2.tmp", ".kq-1-3.bak",
                                               Print("another save's backup"), Print("keep me too"))})},
          {"set/" + MarkerName("cfg.dat"), Marker("../other/.kq-1-1.jnl", "cfg.dat")}},
         {MarkerName("cfg.dat")}},
        // Only one of its own folder may name any file there.
        {"a marker naming an unreadable journal of another folder",
         {{"other/.kq-1-1.jnl", "junk"}, {"set/" + MarkerName("cfg.dat"), Marker("../other/.kq-1-1.jnl", "cfg.dat")}},
         {MarkerName("cfg.dat")}},
        // A journal no marker of the set leads to concerns none of its
        // files, whatever stands at its name.
        {.what = "junk at a journal's name that no marker leads to",
         .planted = {{"set/.kq-1-3.jnl", "junk"}},
         .saves = true},
        {.what = "another user's private journal that no marker leads to",
         .planted = {{"set/.kq-1-3.jnl", Journal({Entry(false, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", "-",
                                                        Print("data"))})}},
         .foreign = {".kq-1-3.jnl"},
         .unopenable = ".kq-1-3.jnl",
         .saves = true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        FaultyFileSystem seam;
        for (const std::string& part : c.foreign) seam.ForeignOwner(part);
        if (!c.unopenable.empty()) seam.Unopenable(c.unopenable);
        if (c.noLocks) seam.NoLocks();
        const std::string loaded = folder.Load();
        if (!c.refused.empty()) {
            EXPECT_NE(loaded.find(c.refused), std::string::npos) << c.what << ": " << loaded;
            EXPECT_EQ(loaded.find('\n'), std::string::npos) << c.what << ": " << loaded;
        } else {
            EXPECT_EQ(loaded, "data;channels;") << c.what;
        }
        EXPECT_EQ(folder.Everything(), before) << c.what;
        if (!c.unread.empty()) EXPECT_EQ(seam.ReadsOf(c.unread), 0) << c.what;
        if (c.saves) {
            EXPECT_EQ(folder.Save(), "") << c.what;
            FolderContents saved = before;
            saved["set/cfg.dat"] = "new cfg.dat";
            saved["set/cfg.fre"] = "new cfg.fre";
            EXPECT_EQ(folder.Everything(), saved) << c.what;
        }
    }
}

// Where the file system keeps no permissions (a FAT, exFAT or NTFS stick,
// whose every file shows the mode it was mounted with, anyone's to write), a
// journal and a marker with one name each are taken for what this user's
// program wrote, so a save of his cut short there is still finished. That is
// told by what the file system does, not by its kind: a stick mounted in
// user space reports a kind of its own. Elsewhere a file another may write
// is no trace of a save, whatever its names; so is one where no file can be
// made to tell, except on a read-only mount, where nothing can be carried
// out and the load only refuses a set that does not stand whole.
TEST(PlantedJournal, OneNameCountsOnlyWhereTheFileSystemKeepsNoPermissions) {
    const std::string journal =
        Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old channels"), Print("channels"))});
    const std::vector<Plant> planted = {
        AnyoneMayWrite({"set/.kq-1-2.bak", "old channels"}), AnyoneMayWrite({"set/.kq-1-3.jnl", journal}),
        AnyoneMayWrite({"set/" + MarkerName("cfg.fre"), Marker(".kq-1-3.jnl", "cfg.fre")})};
    const std::string rolledBack = "data;old channels;";
    const std::string asItStands = "data;channels;";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&, const std::string& set)> as;
        std::string loads;        // what the load reads
        std::string refused = "";  // else a part of its refusal
    };
    const Case cases[] = {
        {"an ordinary file system", [](FaultyFileSystem&, const std::string&) {}, asItStands},
        // Refusing it, as the kernel's FAT does, and ignoring it, as a
        // file system in user space or a network share does.
        {"a mount that refuses a change of mode",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountMode(0777, EPERM); }, rolledBack},
        {"a mount that ignores a change of mode",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountMode(0777); }, rolledBack},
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
         asItStands},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(planted);
        const FolderContents before = folder.Everything();
        FaultyFileSystem seam;
        c.as(seam, folder.dir.file("set"));
        const std::string loaded = folder.Load();
        if (!c.refused.empty())
            EXPECT_NE(loaded.find(c.refused), std::string::npos) << c.what << ": " << loaded;
        else
            EXPECT_EQ(loaded, c.loads) << c.what;
        if (c.loads != rolledBack) {
            EXPECT_EQ(folder.Everything(), before) << c.what;
            continue;
        }
        EXPECT_EQ(folder.dir.read("set/cfg.fre"), "old channels") << c.what;
        for (const auto& [name, bytes] : folder.Everything())
            EXPECT_FALSE(IsSaveTraceName(platform::traces::NameOf(name)))
                << c.what << ": " << name << " left";
    }
}

// A roll-back puts an old file back only from a file at the backup's name
// that holds the old contents its journal records, and only the
// fingerprints tell which files need it: a file anyone could have put at a
// temporary file's name proves nothing, and a file that holds neither the
// old nor the new contents stays. A backup goes only once every other trace
// is gone, and only where it holds the old contents; and of two journals at
// one journal's names, the user's own is the one carried out.
TEST(PlantedJournal, ARollBackPutsBackOnlyTheOldContentsItsJournalRecords) {
    // A save of cfg.fre that died once its new channel file was in place.
    const std::string channels =
        Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old channels"), Print("channels"));
    const Plant journal{"set/.kq-1-3.jnl", Journal({channels})};
    const Plant backup{"set/.kq-1-2.bak", "old channels"};
    const std::vector<Plant> markers = MarkersOf(".kq-1-3.jnl", {"cfg.fre"});
    const std::vector<Plant> cutShortOnce = With({journal}, markers);
    // The same save of cfg.fre and cfg.dat, cut short between its renames:
    // cfg.dat's new file still waits under its temporary name.
    const Plant bothJournal{"set/.kq-1-3.jnl",
                            Journal({channels, Entry(true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"),
                                                     Print("new data"))})};
    const std::vector<Plant> cutShort = With(
        {bothJournal, backup, {"set/.kq-1-4.tmp", "new data"}, {"set/.kq-1-5.bak", "data"}},
        MarkersOf(".kq-1-3.jnl", {"cfg.fre", "cfg.dat"}));
    const FolderContents bothMarkers = {{MarkerName("cfg.fre"), Marker(".kq-1-3.jnl", "cfg.fre")},
                                        {MarkerName("cfg.dat"), Marker(".kq-1-3.jnl", "cfg.dat")}};
    const std::string missing = "its old contents are missing";
    const FolderContents restored = {
        {"cfg.dat", "data"}, {"cfg.fre", "old channels"}, {"notes.txt", "keep me"}};
    const FolderContents untouched = {{"cfg.dat", "data"}, {"cfg.fre", "channels"}, {"notes.txt", "keep me"}};
    std::string longNotes = "keep me";
    longNotes.resize(8 << 20, '\0');
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::string loads;  // what the load reads, or a part of its refusal
        std::optional<FolderContents> after = std::nullopt;  // set/ after the load: unchanged when none
        std::vector<std::string> foreign = {};
        std::string undeletable = "";
        std::string unread = "";  // a part of the path of a file never read
        // What another program does while the load runs.
        std::function<void(FaultyFileSystem&, const TempDir&)> meanwhile = {};
    };
    const Case cases[] = {
        {"its backup holds the old contents", With(cutShortOnce, backup), "data;old channels;", restored},
        // Whoever may write the folder swaps another file in at the backup's
        // name just before it is renamed back: the file put back is not the
        // old one, so the journal and its marker stay. The set stands as
        // that other program left it.
        {.what = "its backup is replaced while it is put back",
         .planted = With(cutShortOnce, backup),
         .loads = "data;swapped in;",
         .after = With(FolderContents{{"cfg.dat", "data"}, {"cfg.fre", "swapped in"}, {"notes.txt", "keep me"}},
                       {{".kq-1-3.jnl", journal.bytes}, {MarkerName("cfg.fre"), Marker(".kq-1-3.jnl", "cfg.fre")}}),
         .meanwhile =
             [](FaultyFileSystem& seam, const TempDir& dir) {
                 seam.beforeStep = [&seam, &dir](int) {
                     if (!seam.log.back().ends_with(".kq-1-2.bak -> " + dir.file("set/cfg.fre"))) return;
                     dir.write("set/swap", "swapped in");
                     fs::rename(dir.file("set/swap"), dir.file("set/.kq-1-2.bak"));
                 };
             }},
        {"its backup is missing", cutShortOnce, missing},
        {"a link stands at its backup's name",
         With(cutShortOnce, LinkAt("set/.kq-1-2.bak", "../other/notes.txt")),
         "its backup .kq-1-2.bak is a symbolic link, not its old contents"},
        {"its backup holds something else",
         With(cutShortOnce, Plant{"set/.kq-1-2.bak", "someone's"}),
         "its backup .kq-1-2.bak does not hold its old contents"},
        // A file of another length cannot hold them, and is not read.
        {"its backup is far longer than the old contents",
         With(cutShortOnce, SparseAt("set/.kq-1-2.bak", "old channels", 64 << 20)),
         "its backup .kq-1-2.bak does not hold its old contents",
         std::nullopt,
         {},
         "",
         ".kq-1-2.bak"},
        // Another file linked to the backup's name holds what the journal
        // says, yet it is no old file this save set aside: put in the
        // channel file's place it would go on being the other file too.
        {"its backup is a second name of another file",
         With({{"set/.kq-1-3.jnl", Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak",
                                                  Print("keep me too"), Print("channels"))})},
               HardLinkAt("set/.kq-1-2.bak", "other/notes.txt")},
              markers),
         "its backup .kq-1-2.bak is a file with another name as well, not its old contents"},
        // The old file was another user's, and he removed it, backup and
        // all: the set goes on without it rather than stay locked.
        {"its backup went with its owner's file",
         With({{"set/.kq-1-3.jnl",
                CurrentJournal({Owned(channels, std::to_string(::geteuid() + 1))})}},
              markers),
         "data;;",
         FolderContents{{"cfg.dat", "data"}, {"notes.txt", "keep me"}}},
        // A save writing over the channel file in place was cut short, and
        // another file has been put at its name since: that file is no file
        // the save wrote over, and stays.
        {"another file in place of the one its save wrote over",
         With({{"set/.kq-1-3.jnl",
                WrittenOverJournal({WrittenOver(Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak",
                                                      Print("old channels"), Print("new channels")),
                                                "1:1")})},
               backup},
              markers),
         "data;channels;", untouched},
        // A later save (or none) put the notes there: they stay, while the
        // rest of the set is rolled back.
        {"a file that holds neither its old nor its new contents",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old data"), Print("data")),
                         Entry(true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("old notes"),
                               Print("new notes"))})},
               {"set/.kq-1-5.bak", "old data"},
               {"set/.kq-1-7.bak", "old notes"}},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat", "notes.txt"})),
         "old data;channels;",
         FolderContents{{"cfg.dat", "old data"}, {"cfg.fre", "channels"}, {"notes.txt", "keep me"}}},
        // Nor is a file of the journal's read whose length is neither the
        // old nor the new contents', however long it is.
        {"a file of the journal's far longer than its old or new contents",
         With({{"set/.kq-1-3.jnl",
                Journal({Entry(true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data")),
                         Entry(true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("old notes"),
                               Print("new notes"))})},
               {"set/.kq-1-5.bak", "data"},
               SparseAt("set/notes.txt", "keep me", longNotes.size())},
              MarkersOf(".kq-1-3.jnl", {"cfg.dat", "notes.txt"})),
         "data;channels;",
         FolderContents{{"cfg.dat", "data"}, {"cfg.fre", "channels"}, {"notes.txt", longNotes}},
         {},
         "",
         "notes.txt"},
        // Committed, it is rolled forward: what stands at a backup's name
        // and is no old file of the save's stays.
        {"a committed journal whose backup holds something else",
         With({{"set/.kq-1-3.jok", journal.bytes}, {"set/.kq-1-2.bak", "someone's"}}, markers),
         "data;channels;",
         With(untouched, {{".kq-1-2.bak", "someone's"}})},
        {"a file another user put at a temporary file's name",
         With(cutShort, Plant{"set/.kq-1-1.tmp", ""}),
         "data;old channels;",
         With(restored, {{".kq-1-1.tmp", ""}}),
         {".kq-1-1.tmp"}},
        // Another user may copy the user's journal to its other name: the
        // user's own is carried out, never the copy, whichever name it has.
        {"another user's copy under the committed name",
         With(cutShort, Plant{"set/.kq-1-3.jok", bothJournal.bytes}),
         "data;old channels;",
         With(restored, {{".kq-1-3.jok", bothJournal.bytes}}),
         {".kq-1-3.jok"}},
        {"another user's copy under the uncommitted name",
         With({{"set/.kq-1-3.jok", journal.bytes}, {"set/.kq-1-3.jnl", journal.bytes}, backup}, markers),
         "data;channels;",
         With(untouched, {{".kq-1-3.jnl", journal.bytes}}),
         {".kq-1-3.jnl"}},
        // Whole once put back, it loads; the journal keeps what it could
        // not remove, and no backup goes before it.
        {"a temporary file that cannot be removed",
         With(cutShort, Plant{"set/.kq-1-1.tmp", "half"}),
         "data;old channels;",
         With(With(restored, {{".kq-1-1.tmp", "half"},
                              {".kq-1-3.jnl", bothJournal.bytes},
                              {".kq-1-4.tmp", "new data"},
                              {".kq-1-5.bak", "data"}}),
              bothMarkers),
         {},
         ".kq-1-1.tmp"},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = Contents(folder.dir.file("set"));
        const FolderContents elsewhere = Contents(folder.dir.file("other"));
        std::string loaded;
        {
            FaultyFileSystem seam;
            for (const std::string& part : c.foreign) seam.ForeignOwner(part);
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
        // A set refused stays refused to a save too, which follows no link
        // it was handed.
        if (!c.after) {
            EXPECT_NE(folder.Save().find(c.loads), std::string::npos) << c.what;
            EXPECT_EQ(Contents(folder.dir.file("other")), elsewhere) << c.what;
        }
    }
}

TEST(PlantedJournal, AnotherUsersCutShortSaveIsNamedAndBlocksOnlyItsFiles) {
    const std::string journal = ".kq-1-3.jnl";
    const std::string marker = MarkerName("notes.txt");
    PlantedFolder folder(With(
        {{"set/" + journal, Journal({Entry(false, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("keep me"))})}},
        MarkersOf(journal, {"notes.txt"})));
    const FolderContents before = folder.Everything();
    FaultyFileSystem seam;
    seam.ForeignOwner(journal);
    seam.ForeignOwner(marker);
    EXPECT_EQ(folder.Load(), "data;channels;");
    const std::string bob = platform::traces::UserName(::geteuid() + 1);
    EXPECT_EQ(folder.Load({"notes.txt"}), "refused: " + folder.dir.file("set/" + journal) + ": " +
                                              MayNotWriteIn("notes.txt", bob, folder.dir.file("set")));
    EXPECT_EQ(folder.Everything(), before);

    // Its own user finishes it: the new file it left goes, and its marker.
    seam.Heal();
    EXPECT_EQ(folder.Load({"notes.txt"}), ";");
    EXPECT_FALSE(fs::exists(folder.dir.file("set/" + journal)));
    EXPECT_FALSE(fs::exists(folder.dir.file("set/" + marker)));
}

// Another user who may rename names in the user's folder, though not write
// his notes, plants a journal whose roll-back would write his own text over
// them: by a step that first brings the notes back to their name (he moved
// them to a backup's name), or by moving them away before the journal is
// judged and back before the write, timed by the roll-back's read of his
// backup. Each step is judged on the very file it acts on, as it is opened
// for the step: the notes stay as they were, and the journal is refused
// whole, naming him.
TEST(PlantedJournal, AnotherUsersStepIsJudgedOnTheFileItActsOn) {
    const std::string bob = platform::traces::UserName(::geteuid() + 1);
    struct Case {
        const char* what;
        bool bringsThemBack;  // else they are moved away and back meanwhile
    };
    for (const Case& c : {Case{"a step brings the notes back to their name", true},
                          Case{"the notes moved away and back meanwhile", false}}) {
        PlantedFolder folder(With(OpenToAnyone(), MarkersOf(".kq-1-3.jnl", {"cfg.dat", "notes.txt"})));
        const std::string notes = folder.dir.file("set/notes.txt");
        const std::string notesAt = IdentityOf(notes);
        std::vector<std::string> entries{
            RenamedOver(Entry(true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data"))),
            WrittenOver(Entry(true, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his text"), Print("keep me")),
                        notesAt)};
        const std::string away = folder.dir.file(c.bringsThemBack ? "set/.kq-1-7.bak" : "set/away.txt");
        if (c.bringsThemBack)
            entries.push_back(
                RenamedOver(Entry(true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("keep me"), Print("x"))));
        folder.dir.write("set/.kq-1-2.bak", "his text");
        folder.dir.write("set/.kq-1-3.jnl", WrittenOverJournal(entries));
        fs::rename(notes, away);
        FaultyFileSystem seam;
        for (const std::string& part :
             {std::string(".kq-1-3.jnl"), std::string(".kq-1-2.bak"), MarkerName("cfg.dat"), MarkerName("notes.txt")})
            seam.ForeignOwner(part);
        if (!c.bringsThemBack)
            seam.beforeOpen = [&](const std::string& path) {
                if (path.ends_with("/.kq-1-2.bak") && fs::exists(away)) fs::rename(away, notes);
            };
        EXPECT_EQ(folder.Load(), "data;channels;") << c.what;
        if (!c.bringsThemBack && fs::exists(away)) fs::rename(away, notes);
        seam.beforeOpen = {};
        // A step another of his brings a file to cannot be judged before
        // any is taken; a file he may not write is not written over.
        const std::string why = c.bringsThemBack ? "A save of notes.txt by " + bob + " was cut short; only " + bob +
                                                       " can finish it, by opening the file in this program"
                                                 : "A save of notes.txt by " + bob + " was cut short, and " + bob +
                                                       " may not write notes.txt now: once he may, it is finished by "
                                                       "his program opening the file";
        EXPECT_EQ(folder.Load({"notes.txt"}), "refused: " + folder.dir.file("set/.kq-1-3.jnl") + ": " + why) << c.what;
        EXPECT_EQ(folder.dir.read(c.bringsThemBack ? "set/.kq-1-7.bak" : "set/notes.txt"), "keep me") << c.what;
        EXPECT_EQ(IdentityOf(c.bringsThemBack ? away : notes), notesAt) << c.what;
        EXPECT_EQ(folder.dir.read("set/.kq-1-2.bak"), "his text") << c.what;
    }
}

// Whether the writer of another user's journal could have written the file
// its roll-back writes over is judged as the system judges him, access
// control list and all: a named entry of his the mask narrows, the entry of
// the file's own group (his) the mask narrows, a named entry that refuses
// him while his group may write, and a group entry that refuses him while
// others may write each keep his text off the user's notes; an entry that
// lets him write lets his save be undone.
TEST(PlantedJournal, AnotherUsersJournalWritesOnlyWhereHisEntriesLetHim_NeedsLists) {
    const uid_t writer = ::geteuid() + 1;
    std::string name;
    gid_t group = 0;
    if (!platform::traces::UserEntry(writer, name, group))
        GTEST_SKIP() << "needs an account of the user after this one, to name him and his group";
    const std::string him = std::to_string(writer), his = std::to_string(group);
    struct Case {
        const char* what;
        std::string list;
        mode_t mode = 0;  // a mode set after the list, which narrows its mask
        bool undone = false;
        bool hisGroupsFile = false;  // the notes are of his group
    };
    const Case cases[] = {
        {"his entry, narrowed by the mask of mode 640", "u::rw-,u:" + him + ":rw-,g::r--,m::rw-,o::r--", 0640},
        {"the entry of the file's group, his, narrowed by the mask of mode 640", "u::rw-,g::rw-,g:0:r--,m::rw-,o::r--",
         0640, false, true},
        {"his entry refuses him, his group's lets him", "u::rw-,u:" + him + ":r--,g::r--,g:" + his + ":rw-,m::rw-,o::r--"},
        {"his group's refuses him, the others' lets them", "u::rw-,g::r--,g:" + his + ":r--,m::rw-,o::rw-"},
        {"his entry lets him", "u::rw-,u:" + him + ":rw-,g::r--,m::rw-,o::r--", 0, true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(
            With(With(OpenToAnyone(), WritingOverNotes()), MarkersOf(".kq-1-3.jnl", {"cfg.dat", "notes.txt"})));
        const std::string notes = folder.dir.file("set/notes.txt");
        acl_t acl = ::acl_from_text(c.list.c_str());
        ASSERT_NE(acl, nullptr) << c.what;
        const bool listed = ::acl_set_file(notes.c_str(), ACL_TYPE_ACCESS, acl) == 0;
        ::acl_free(acl);
        if (!listed) GTEST_SKIP() << "the file system here keeps no access control lists";
        if (c.hisGroupsFile) ASSERT_EQ(::chown(notes.c_str(), static_cast<uid_t>(-1), group), 0);
        if (c.mode) ASSERT_EQ(::chmod(notes.c_str(), c.mode), 0);
        const FolderContents before = folder.Everything();
        FaultyFileSystem seam;
        for (const std::string& part :
             {std::string(".kq-1-3.jnl"), std::string(".kq-1-2.bak"), MarkerName("cfg.dat"), MarkerName("notes.txt")})
            seam.ForeignOwner(part);
        const std::string loaded = folder.Load({"cfg.dat", "notes.txt"});
        if (c.undone) {
            EXPECT_EQ(loaded, "data;his text;") << c.what;
            continue;
        }
        EXPECT_NE(loaded.find("A save of cfg.dat, notes.txt by " + name + " was cut short"), std::string::npos)
            << c.what << ": " << loaded;
        EXPECT_EQ(folder.Everything(), before) << c.what;
    }
}

// However many files a journal names, a message names a few; another
// user's is named by the files of the set alone.
TEST(PlantedJournal, AMessageNamesAFewFilesOfALongJournal) {
    // Cut short with the backup of the data file lost.
    std::vector<std::string> entries{
        Entry(true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old data"), Print("data"))};
    for (int i = 1; i <= 1000; ++i) {
        const std::string n = std::to_string(i);
        entries.push_back(Entry(false, "f" + n, ".kq-2-" + n + ".tmp", ".kq-3-" + n + ".bak", "-", Print("x")));
    }
    const std::string journal = ".kq-1-3.jnl";
    PlantedFolder folder(With({{"set/" + journal, Journal(entries)}}, MarkersOf(journal, {"cfg.dat"})));
    EXPECT_EQ(folder.Load(), "refused: " + folder.dir.file("set/cfg.dat") +
                                 ": An interrupted save of cfg.dat, f1, f2 and 998 more could not be finished (its "
                                 "old contents are missing); " +
                                 journal + " keeps its record");
    FaultyFileSystem seam;
    seam.ForeignOwner(journal);
    const std::string bob = platform::traces::UserName(::geteuid() + 1);
    EXPECT_EQ(folder.Load(), "refused: " + folder.dir.file("set/" + journal) + ": " +
                                 MayNotWriteIn("cfg.dat", bob, folder.dir.file("set")));
}

// A journal's file outside its folder is carried out by a load of a set
// that resolves to it: a channel file linked into that folder.
TEST(PlantedJournal, AFileOutsideItsFolderIsFinishedByTheSetLinkedToIt) {
    PlantedFolder folder;
    fs::remove(folder.dir.file("set/cfg.fre"));
    folder.dir.write("other/cfg.fre", "new channels");
    fs::create_symlink("../other/cfg.fre", folder.dir.file("set/cfg.fre"));
    // A save of cfg.dat that died once its new channel file was in place:
    // the old one waits under its backup name, and the marker beside it
    // leads to the journal beside the data file.
    folder.dir.write("other/.kq-1-2.bak", "channels");
    const std::string journal = Journal({Entry(true, "../other/cfg.fre", "../other/.kq-1-1.tmp",
                                               "../other/.kq-1-2.bak", Print("channels"), Print("new channels"))});
    folder.dir.write("set/.kq-1-4.jnl", journal);
    const std::string marker = "other/" + MarkerName("cfg.fre");
    folder.dir.write(marker, Marker("../set/.kq-1-4.jnl", "cfg.fre"));
    // A save of a set that does not resolve to it leaves it, marker and
    // all: its journal stands elsewhere, yet stands.
    for (const char* each : {"set/notes.txt", "other/notes.txt"}) {
        FinishSavesOf({folder.dir.file(each)});
        EXPECT_EQ(folder.dir.read("other/cfg.fre"), "new channels") << each;
        EXPECT_EQ(folder.dir.read("set/.kq-1-4.jnl"), journal) << each;
        EXPECT_EQ(folder.dir.read(marker), Marker("../set/.kq-1-4.jnl", "cfg.fre")) << each;
    }
    EXPECT_EQ(folder.Load(), "data;channels;");
    EXPECT_TRUE(NoTemporaryFiles(folder.dir.file("set")));
    EXPECT_TRUE(NoTemporaryFiles(folder.dir.file("other")));
}

// Looks at one file's name, counted, and which of them came just before
// the open a lock of it was taken through.
struct CountedLooks : FaultyFileSystem {
    explicit CountedLooks(std::string path) : path(std::move(path)) {}
    int StatusAt(int folder, const std::string& name, struct stat& st) override {
        if (PathOf(folder, name) == path && ++looks == before && meanwhile) meanwhile();
        return FaultyFileSystem::StatusAt(folder, name, st);
    }
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        const int fd = FaultyFileSystem::OpenAt(folder, name, flags, mode);
        if (fd >= 0 && PathOf(folder, name) == path) openOf[fd] = looks;
        return fd;
    }
    int Close(int fd) override {
        openOf.erase(fd);
        return FaultyFileSystem::Close(fd);
    }
    int TryLock(int fd) override {
        if (openOf.contains(fd) && lockedAt == 0) lockedAt = openOf[fd];
        return FaultyFileSystem::TryLock(fd);
    }
    std::string path;
    int looks = 0;
    int lockedAt = 0;  // the look before the open the first lock of the file was taken through
    int before = 0;    // the look `meanwhile` runs before
    std::function<void()> meanwhile;
    std::map<int, int> openOf;
};

// Whoever may write the folder may change what stands at a name between
// the look at it and the open that follows, or between the read of a
// journal and the lock on it: what was opened or locked is not taken for
// what was looked at or read. A journal swapped for another just before it
// is locked is not carried out as the one read: the one that stands then
// is, and its save left the channel file as it is.
TEST(PlantedJournal, WhatChangesBetweenALookAndTheOpenThatFollowsIsNotTakenForWhatWasLookedAt) {
    const std::string journal = ".kq-1-3.jnl";
    const std::vector<Plant> cutShort = With(
        {{"set/" + journal, Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old channels"),
                                           Print("channels"))})},
         {"set/.kq-1-2.bak", "old channels"}},
        MarkersOf(journal, {"cfg.fre"}));
    int lockedAt = 0;
    {
        PlantedFolder folder(cutShort);
        CountedLooks counting(folder.dir.file("set/" + journal));
        EXPECT_EQ(folder.Load(), "data;old channels;");
        lockedAt = counting.lockedAt;
    }
    ASSERT_GT(lockedAt, 0);
    PlantedFolder folder(cutShort);
    const auto swap = [&](const std::string& name, const std::string& bytes) {
        folder.dir.write("set/swap", bytes);
        fs::rename(folder.dir.file("set/swap"), folder.dir.file("set/" + name));
    };
    {
        CountedLooks swapping(folder.dir.file("set/" + journal));
        swapping.before = lockedAt;
        swapping.meanwhile = [&] {
            swap(journal, Journal({Entry(true, "cfg.fre", ".kq-1-1.tmp", ".kq-1-2.bak", Print("channels"),
                                         Print("newer channels"))}));
        };
        EXPECT_EQ(folder.Load(), "data;channels;");
        EXPECT_GE(swapping.looks, lockedAt);
    }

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

// A roll-back that writes the old contents back over a file its save wrote
// over judges the file it opens for the write, and writes through that very
// file: another file swapped in as it is opened (here one holding the same
// new contents) is neither judged in its place nor written over.
TEST(PlantedJournal, ARollBackWritesOverOnlyTheFileItJudged) {
    const std::string journal = ".kq-1-3.jnl";
    PlantedFolder folder(With({{"set/notes.txt", "new notes"},
                               {"set/copy.txt", "new notes"},
                               {"set/.kq-1-1.tmp", "new notes"},
                               {"set/.kq-1-2.bak", "old notes"}},
                              MarkersOf(journal, {"notes.txt"})));
    const std::string notes = folder.dir.file("set/notes.txt");
    folder.dir.write("set/" + journal,
                     WrittenOverJournal({WrittenOver(Entry(true, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak",
                                                           Print("old notes"), Print("new notes")),
                                                     IdentityOf(notes))}));
    {
        FaultyFileSystem swapping;
        bool swapped = false;
        // At the open to write it, just after the look at the name.
        swapping.beforeStep = [&](int) {
            if (swapped || !swapping.log.back().ends_with(": open " + notes)) return;
            swapped = true;
            fs::rename(notes, folder.dir.file("set/away.txt"));
            fs::rename(folder.dir.file("set/copy.txt"), notes);
        };
        const std::string loaded = folder.Load({"notes.txt"});
        EXPECT_NE(loaded.find("another file took its name as it was opened"), std::string::npos) << loaded;
        ASSERT_TRUE(swapped);
    }
    EXPECT_EQ(folder.dir.read("set/notes.txt"), "new notes") << "the file swapped in";
    EXPECT_EQ(folder.dir.read("set/away.txt"), "new notes");
    // Undisturbed, the next load puts the old contents back.
    EXPECT_EQ(folder.Load({"notes.txt"}), "old notes;");
}

// A marker that leads to a journal standing stays until that journal is
// carried out, whichever other journal of its file is carried out first.
TEST(PlantedMarker, AMarkerStaysWhileTheJournalItNamesStands) {
    const std::string marker = MarkerName("cfg.dat");
    PlantedFolder folder({
        // Committed, and finished by the load: the notes' marker leads to it.
        {"set/.kq-1-1.jok",
         Journal({Entry(true, "cfg.dat", ".kq-1-2.tmp", ".kq-1-3.bak", Print("old data"), Print("data")),
                  Entry(false, "notes.txt", ".kq-1-8.tmp", ".kq-1-9.bak", "-", Print("keep me"))})},
        {"set/.kq-1-3.bak", "old data"},
        {"set/" + MarkerName("notes.txt"), Marker(".kq-1-1.jnl", "notes.txt")},
        // Cut short with its backup lost: it stays, and so does its marker.
        {"set/.kq-1-5.jnl",
         Journal({Entry(true, "cfg.dat", ".kq-1-6.tmp", ".kq-1-7.bak", Print("older data"), Print("data"))})},
        {"set/" + marker, Marker(".kq-1-5.jnl", "cfg.dat")},
    });
    EXPECT_NE(folder.Load({"cfg.dat", "notes.txt"}).find("its old contents are missing"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.dir.file("set/.kq-1-1.jok")));
    EXPECT_FALSE(fs::exists(folder.dir.file("set/" + MarkerName("notes.txt"))));
    EXPECT_TRUE(fs::exists(folder.dir.file("set/.kq-1-5.jnl")));
    EXPECT_EQ(folder.dir.read("set/" + marker), Marker(".kq-1-5.jnl", "cfg.dat"));
}

// A marker that leads to no journal is removed only when this user's
// program left it: another user's, in a folder both may write, stays.
TEST(PlantedMarker, AStaleMarkerGoesOnlyWhenThisUsersProgramLeftIt) {
    for (const bool foreign : {false, true}) {
        const std::string marker = MarkerName("notes.txt");
        PlantedFolder folder({{"set/" + marker, Marker(".kq-1-5.jnl", "notes.txt")}});
        FaultyFileSystem seam;
        if (foreign) seam.ForeignOwner(marker);
        EXPECT_EQ(folder.Load(), "data;channels;");
        EXPECT_EQ(fs::exists(folder.dir.file("set/" + marker)), foreign) << (foreign ? "another user's" : "own");
    }
}

// Whatever stands at the name of a file's marker and is no marker of a save
// under way is in a save's way at once, named with where it stands. A
// marker that leads nowhere is replaced where its writer could have removed
// it as this user may: this user's, or another user's in a folder that is
// not a shared one, where locks tell that his save is gone. A load looks
// past what is no marker of this program's.
TEST(PlantedMarker, WhatStandsInAMarkersWayIsNamedAtOnce) {
    const std::string marker = MarkerName("cfg.dat");
    const std::string at = "set/" + marker;
    const std::string bob = platform::traces::UserName(::geteuid() + 1);
    const auto inTheWay = [](const std::string& what) {
        return what + " stands where the save marker of cfg.dat goes; remove it, then save again";
    };
    const Plant foreignJournal{
        "set/.kq-1-1.jok",
        Journal({Entry(true, "cfg.dat", ".kq-1-2.tmp", ".kq-1-3.bak", Print("old data"), Print("data"))})};
    const Plant leadingNowhere{at, Marker(".kq-1-5.jnl", "cfg.dat")};
    const std::string leftBehind = "This save marker of cfg.dat was left behind by a program of " + bob;
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::string says;  // "" when the save goes through
        std::vector<std::string> foreign = {};
        bool sticky = false;   // the set's folder is a shared one
        bool noLocks = false;  // the file system keeps no locks
        bool unreadable = false;  // this user may not open it
        std::string loads = "data;channels;";
    };
    const Case cases[] = {
        {"a dangling link", {LinkAt(at, "/nonexistent")}, inTheWay("A symbolic link")},
        {"a link to a file", {LinkAt(at, "../other/notes.txt")}, inTheWay("A symbolic link")},
        {"a named pipe", {PipeAt(at)}, inTheWay("A named pipe")},
        {"a folder", {FolderAt(at)}, inTheWay("A folder")},
        {"another user's marker leading nowhere, in a shared folder",
         {leadingNowhere},
         leftBehind + "; only " + bob + " or the folder's owner can remove it",
         {marker},
         true},
        {"another user's marker leading nowhere, where nothing tells his save is gone",
         {leadingNowhere},
         leftBehind + ", and this file system keeps no locks that would tell whether that save still runs; once it "
                      "has ended, remove the marker, then save again",
         {marker},
         false,
         true},
        {"another user's marker leading nowhere, in a folder not shared", {leadingNowhere}, "", {marker}},
        {"another user's marker of a journal that stands",
         {foreignJournal, {at, Marker(".kq-1-1.jnl", "cfg.dat")}},
         MayNotWriteIn("cfg.dat", bob, "<set>"),
         {marker, ".kq-1-1.jok"}},
        {"this user's marker leading nowhere", {leadingNowhere}, ""},
        // A superuser's save cut short where a marker is created in place
        // (no hard links, no rename that replaces nothing) leaves one the
        // user may not read: it is named with its owner.
        {.what = "another user's marker this user may not read",
         .planted = {leadingNowhere},
         .says = "A file of " + bob + "'s stands where the save marker of cfg.dat goes, and this user may not read it; "
                 "it may stand for a save of cfg.dat that is not finished: only " + bob +
                 " can finish it, by opening the file in this program",
         .foreign = {marker},
         .unreadable = true,
         .loads = "refused: <marker>: Permission denied (the file belongs to " + bob + ")"},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        const auto as = [&](FaultyFileSystem& seam) {
            for (const std::string& part : c.foreign) seam.ForeignOwner(part);
            if (c.sticky) seam.Sticky(folder.dir.file("set"));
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
        std::string says = c.says;
        if (const auto set = says.find("<set>"); set != std::string::npos)
            says.replace(set, 5, folder.dir.file("set"));
        EXPECT_EQ(saved, folder.dir.file(at) + ": " + says) << c.what;
        EXPECT_EQ(folder.Everything(), before) << c.what;
        FaultyFileSystem seam;
        as(seam);
        platform::ScopedLockPatience briefly{std::chrono::milliseconds(50)};
        std::string loads = c.loads;
        if (const auto named = loads.find("<marker>"); named != std::string::npos)
            loads.replace(named, 8, folder.dir.file(at));
        EXPECT_EQ(folder.Load(), loads) << c.what;
    }
}

}  // namespace
