// A journal or marker found on disk is carried out only where this user's
// program wrote it, which its last line, the mark of his program, tells. One
// of another user's, one planted or copied beside a set, one marked under
// another key or written by an earlier version changes nothing: a load reads
// the set where its files stand whole as that save found them or as it left
// them, and says so; otherwise the load is refused, and so is a save of its
// files. Even a journal of his own is carried out only as far as its save
// could have written it: it is found only through the markers of a set's
// files, one reached through a link or longer than the file layer writes is
// not read, a roll-back puts back only the old contents its journal records
// and reads no further than their length; and whatever stands at a marker's
// name is named at once when it is in a save's way.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "SavedSet.h"
#include "TempDir.h"
#include "platform/OpenFolder.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveMark.h"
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
std::string IdentityOf(const std::string& path) {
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
// state nothing here can tell ("-": a machine of no name), or this process.
std::string WriterOn(const std::string& host) {
    std::string line = "W" + Field(host);
    for (const char* field : {"-", "-", "-", "4242", "0"}) line += Field(field);
    return line + "\n";
}
std::string WriterHere() {
    std::string line = "W";
    platform::traces::AppendWriter(line, platform::traces::ThisProcess());
    return line + "\n";
}

// A journal's text as a version of the program wrote it, before any mark:
// the 3rd names no writer, the 4th and 5th give each entry the old file's
// owner, the 5th also which file it was and how its new contents went in;
// this one has which file it was and no more.
std::string JournalText(const std::vector<Entry>& entries, int version = 6,
                        const std::string& writer = WriterOn("vm2")) {
    std::string text = "KQSAVE " + std::to_string(version) + "\n" + (version >= 4 ? writer : "");
    for (const Entry& e : entries) {
        text += e.hadOld ? "E1" : "E0";
        for (const std::string* field : {&e.target, &e.temp, &e.backup, &e.old, &e.fresh}) text += Field(*field);
        if (version == 4 || version == 5) text += Field("-");
        if (version >= 5) text += Field(e.oldFile);
        if (version == 5) text += Field(e.how);
        text += "\n";
    }
    return text + "END\n";
}

// A journal this user's program wrote: this version's, with his mark.
std::string Journal(const std::vector<Entry>& entries) {
    std::string text = JournalText(entries);
    platform::traces::AppendMark(text);
    return text;
}

// `text` marked under a key that is not this user's here: another user's,
// or his own on another machine.
std::string MarkedElsewhere(const std::string& text) {
    const QByteArray key(32, 'k');
    const QByteArray mark = QMessageAuthenticationCode::hash(QByteArray::fromStdString(text), key,
                                                             QCryptographicHash::Sha256)
                                .toHex();
    return text + "M " + mark.toStdString() + "\n";
}

// The name of the marker beside a file named `name`, and what a marker
// naming `journal` (as written, from the marker's folder) holds: this
// user's program's, another program's (marked under another key), or an
// earlier version's, which marked nothing.
std::string MarkerName(const std::string& name) {
    return platform::traces::NameOf(platform::traces::MarkerOf("/" + name));
}
std::string MarkerText(int version, const std::string& journal, const std::string& name) {
    return "KQMARK " + std::to_string(version) + "\n" + Field(journal) + Field(name) + "\n";
}
std::string Marker(const std::string& journal, const std::string& name) {
    std::string text = MarkerText(2, journal, name);
    platform::traces::AppendMark(text);
    return text;
}
std::string MarkerElsewhere(const std::string& journal, const std::string& name) {
    return MarkedElsewhere(MarkerText(2, journal, name));
}
std::string UnmarkedMarker(const std::string& journal, const std::string& name) {
    return MarkerText(1, journal, name);
}

// The names this user's program gives a save's traces, marked as NewName
// makes them: Tmp(1) is one name however often it is asked for, and Jnl(3)
// and Jok(3) are one journal's two names.
class TraceNames {
public:
    std::string Tmp(int n) { return Base(n) + "tmp"; }
    std::string Bak(int n) { return Base(n) + "bak"; }
    std::string Jnl(int n) { return Base(n) + "jnl"; }
    std::string Jok(int n) { return Base(n) + "jok"; }

private:
    std::string Base(int n) {
        std::string& base = bases_[n];
        if (base.empty()) {
            const std::string name = platform::traces::NewName(folder_, platform::traces::Kind::Temp).name;
            base = name.substr(0, name.size() - 3);
        }
        return base;
    }
    TempDir scratch_;
    platform::Folder folder_ = std::get<platform::Folder>(platform::ReachFolder(scratch_.path()));
    std::map<int, std::string> bases_;
};

std::string Me() { return platform::traces::UserName(::geteuid()); }
// Whom FaultyFileSystem::ForeignOwner shows as a file's owner.
std::string Bob() { return platform::traces::UserName(::geteuid() + 1); }

// Why a journal this user's program did not write is left alone.
std::string NotHere() { return "does not carry the mark of " + Me() + "'s program here"; }
const std::string kEarlier = "was written by an earlier version of this program, which marked nothing";
const std::string kKeyless = "carries no mark, since the program that wrote it could not keep its key";

// The line a load gives where it read a set such a journal names, standing
// whole either way; and why a load or save is refused where it does not.
// `path` is where the journal stands (or the marker that led to it), `whose`
// whose file it is, `on` where the program that wrote it ran.
std::string ReadBeside(const std::string& path, const std::string& journal, const std::string& whose,
                       const std::string& set, const std::string& why) {
    return path + ": The set stands whole and was read; the record " + journal + " (" + whose +
           "'s file) of a save of " + set + " cut short " + why + ", and it is left as it was";
}
std::string LeftAlone(const std::string& path, const std::string& journal, const std::string& whose,
                      const std::string& set, const std::string& why, const std::string& on) {
    // A record that its own program could not mark either, no program can
    // finish.
    const std::string finished = why == kKeyless
                                     ? "; no program can tell it for its own, so it is left as it was and"
                                     : "; only the program that wrote it" + on + " can finish it, and";
    return path + ": A save of " + set + " was cut short, and its record " + journal + " (" + whose + "'s file) " +
           why + finished + " nothing was changed";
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
    if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return "refused: " + refused->Text();
    std::string out = std::get<std::string>(read);
    for (const platform::FileProblem& line : leftAlone) out += "\n" + line.Text();
    return out;
}

// Saves "new <name>" into each of `files`: "" when saved, else why not.
std::string SaveSet(const std::vector<std::string>& files) {
    platform::StagedFiles save;
    bool saved = save.Reserve(files);
    for (const std::string& file : files)
        saved = saved && save.Stage(file, Bytes("new " + platform::traces::NameOf(file)));
    saved = saved && save.Commit();
    return saved ? "" : save.Problem() ? save.Problem()->Text() : "not saved";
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
// each leading to `journal` (named from that folder, uncommitted); this
// user's program's unless another `marker` says otherwise.
using MarkerMaker = std::string (*)(const std::string& journal, const std::string& name);
std::vector<Plant> MarkersOf(const std::string& journal, const std::vector<std::string>& names,
                             const std::string& folder = "set", MarkerMaker marker = Marker) {
    std::vector<Plant> markers;
    for (const std::string& name : names) markers.push_back({folder + "/" + MarkerName(name), marker(journal, name)});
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
    std::string Load(const std::vector<std::string>& names = {"cfg.dat", "cfg.fre"}) const {
        return LoadSet(Files(names));
    }
    std::string Save(const std::vector<std::string>& names = {"cfg.dat", "cfg.fre"}) const {
        return SaveSet(Files(names));
    }
    // "<set>" and "<other>" in `text` as this folder's paths.
    std::string Filled(std::string text) const {
        for (const char* folder : {"set", "other"}) {
            const std::string mark = "<" + std::string(folder) + ">";
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), dir.file(folder));
        }
        return text;
    }
    FolderContents Everything() const {
        FolderContents all;
        for (const char* folder : {"set", "other"})
            for (const auto& [name, bytes] : Contents(dir.file(folder))) all[std::string(folder) + "/" + name] = bytes;
        return all;
    }
};

const std::string kUnreadable = "its record cannot be read";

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

// Even a journal that carries this user's mark is read only as the file
// layer writes one.
TEST(PlantedJournal, OneItsOwnSaveCouldNotHaveWrittenChangesNoFile) {
    TraceNames n;
    const std::string nul(1, '\0');
    const std::string tmp = n.Tmp(1), bak = n.Bak(2), jnl = n.Jnl(3), jok = n.Jok(3);
    // Carried out, this journal would put what stands at its backup's name
    // in the channel file's place.
    const std::vector<Plant> replacing = {
        {"set/" + bak, "someone's"},
        {"set/" + jnl, Journal({{true, "cfg.fre", tmp, bak, Print("someone's"), Print("channels")}})}};
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::vector<std::string> foreign = {};  // parts of the paths of another user's files
        // What a load of cfg.dat + cfg.fre says: "" when it reads them.
        std::string refused = "";
        std::string unread = "";      // a part of the path of a file never read
        std::string unopenable = "";  // a part of the path of a file the user may not open
        bool saves = false;           // a save of the set goes through too
    };
    const Case cases[] = {
        // The system sees a name only up to a NUL byte, so every check of
        // the whole name passes while the file before it is removed. Such a
        // journal cannot be read; committed, it blocks nothing.
        {"a NUL byte beside the set",
         With({{"set/" + jok, Journal({{true, "notes.txt" + nul + "/x", "notes.txt" + nul + "/" + tmp,
                                        "notes.txt" + nul + "/" + bak, Print("keep me"), Print("x")}})}},
              MarkersOf(jnl, {"cfg.dat"}))},
        {"a NUL byte in another folder",
         With({{"set/" + jok,
                Journal({{true, "../other/notes.txt" + nul + "/x", "../other/notes.txt" + nul + "/" + tmp,
                          "../other/notes.txt" + nul + "/" + bak, Print("keep me too"), Print("x")}})}},
              MarkersOf(jnl, {"cfg.dat"}))},
        {"a NUL byte naming the set's own channel file",
         With({{"set/" + jok, Journal({{true, "cfg.fre" + nul + "/x", "cfg.fre" + nul + "/" + tmp,
                                        "cfg.fre" + nul + "/" + bak, Print("channels"), Print("x")}})}},
              MarkersOf(jnl, {"cfg.fre"}))},
        // Not committed, it may name any file of its folder.
        {"a NUL byte, not committed",
         With({{"set/" + jnl, Journal({{false, "cfg.fre" + nul + "/x", "cfg.fre" + nul + "/" + tmp,
                                        "cfg.fre" + nul + "/" + bak, "-", Print("channels")}})}},
              MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable},
        {"a NUL byte ending a file of the set's folder",
         With({{"set/" + jnl, Journal({{false, "notes.txt" + nul, tmp, bak, "-", Print("keep me")}})}},
              MarkersOf(jnl, {"cfg.dat"})),
         {},
         kUnreadable},
        // Its temporary file or backup would be a file of the folder, or of
        // another folder, that no save of the set wrote.
        {"a backup that is a plain file of the folder",
         With({{"set/" + jnl, Journal({{true, "cfg.fre", tmp, "notes.txt", Print("keep me"), Print("channels")}})}},
              MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable},
        {"a temporary file that is a plain file of the folder",
         With({{"set/" + jnl, Journal({{true, "cfg.fre", "notes.txt", bak, Print("channels"), Print("new")}})}},
              MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable},
        {"a backup in another folder",
         With({{"other/" + bak, "old channels"},
               {"set/" + jnl,
                Journal({{true, "cfg.fre", tmp, "../other/" + bak, Print("old channels"), Print("channels")}})}},
              MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable},
        // Its new file would be another save's backup, the only copy of a file.
        {"a file named like another save's backup",
         With({{"set/" + n.Bak(7), "only copy"},
               {"set/" + jnl, Journal({{false, n.Bak(7), tmp, bak, "-", Print("only copy")}})}},
              MarkersOf(jnl, {"cfg.dat"})),
         {},
         kUnreadable},
        // This version's save records what each new file holds: an entry
        // without it is no record of this version's.
        {"an entry of this version without its new file's fingerprint",
         With({{"set/" + bak, "someone's"},
               {"set/" + jnl, Journal({{true, "cfg.fre", tmp, bak, Print("someone's"), "-"}})}},
              MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable},
        // Nor is a journal of this version that ends with no mark at all.
        {"a journal of this version without its mark line",
         With({replacing[0],
               {"set/" + jnl, JournalText({{true, "cfg.fre", tmp, bak, Print("someone's"), Print("channels")}})}},
              MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable},
        // Longer than any journal the file layer writes: not read at all.
        {"a journal longer than a journal can be",
         With({SparseAt("set/" + jnl, Journal({}), 2 << 20)}, MarkersOf(jnl, {"cfg.fre"})),
         {},
         kUnreadable,
         jnl},
        // Its new file would be the other folder's notes, which no save of
        // cfg.dat wrote: only a set that resolves to it may finish it, not a
        // recovery of either folder.
        {"a new file in another folder",
         With({{"set/" + jnl,
                Journal({{false, "../other/notes.txt", "../other/" + tmp, "../other/" + bak, "-",
                          Print("keep me too")}})}},
              MarkersOf("../set/" + jnl, {"notes.txt"}, "other"))},
        // A link at a journal's name is read as if its names were counted
        // from the link's folder: a file put at the backup name it names
        // would be renamed over the data file. Nothing but a file at a
        // journal's name is a journal. (The markers that lead nowhere here
        // are another program's: this user's own would go as stale.)
        {"a journal linked from elsewhere",
         With({{"other/" + n.Jnl(9),
                Journal({{true, "cfg.dat", tmp, bak, Print("someone's"), Print("data")}})},
               LinkAt("set/" + jnl, "../other/" + n.Jnl(9)),
               {"set/" + bak, "someone's"}},
              MarkersOf(jnl, {"cfg.dat"}, "set", UnmarkedMarker))},
        {"a named pipe at a journal's name",
         With({PipeAt("set/" + jnl)}, MarkersOf(jnl, {"cfg.dat"}, "set", UnmarkedMarker))},
        {"a folder at a journal's name",
         With({FolderAt("set/" + jnl)}, MarkersOf(jnl, {"cfg.dat"}, "set", UnmarkedMarker))},
        // Longer than any marker can be: not read at all.
        {"a marker longer than a marker can be",
         With(replacing, SparseAt("set/" + MarkerName("cfg.fre"), Marker(jnl, "cfg.fre"), 2 << 20)),
         {},
         "",
         MarkerName("cfg.fre")},
        // A marker counts only where it leads to a journal that names its
        // file: else anyone who may write the set's folder could have a load
        // carry out any journal of the user's elsewhere.
        {"a marker naming a journal of another folder",
         {{"other/" + n.Jnl(4), Journal({{false, "notes.txt", tmp, bak, "-", Print("keep me too")}})},
          {"set/" + MarkerName("cfg.dat"), UnmarkedMarker("../other/" + n.Jnl(4), "cfg.dat")}}},
        {"a marker naming a journal by its whole path",
         {{"other/" + n.Jnl(4), Journal({{false, "notes.txt", tmp, bak, "-", Print("keep me too")}})},
          {"set/" + MarkerName("cfg.dat"), "", Plant::As::File,
           [&](const std::string& dir) { return UnmarkedMarker(dir + "/other/" + n.Jnl(4), "cfg.dat"); }}}},
        {"a marker naming a committed journal of another folder",
         {{"other/" + bak, "another save's backup"},
          {"other/" + n.Jok(4),
           Journal({{true, "notes.txt", tmp, bak, Print("another save's backup"), Print("keep me too")}})},
          {"set/" + MarkerName("cfg.dat"), UnmarkedMarker("../other/" + n.Jnl(4), "cfg.dat")}}},
        // Only one of its own folder may name any file there.
        {"a marker naming an unreadable journal of another folder",
         {{"other/" + n.Jnl(4), "junk"},
          {"set/" + MarkerName("cfg.dat"), UnmarkedMarker("../other/" + n.Jnl(4), "cfg.dat")}}},
        // A journal no marker of the set leads to concerns none of its
        // files, whatever stands at its name.
        {.what = "junk at a journal's name that no marker leads to",
         .planted = {{"set/" + jnl, "junk"}},
         .saves = true},
        {.what = "another user's private journal that no marker leads to",
         .planted = {{"set/" + jnl,
                      MarkedElsewhere(JournalText({{false, "cfg.dat", tmp, bak, "-", Print("data")}}))}},
         .foreign = {jnl},
         .unopenable = jnl,
         .saves = true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        FaultyFileSystem seam;
        for (const std::string& part : c.foreign) seam.ForeignOwner(part);
        if (!c.unopenable.empty()) seam.Unopenable(c.unopenable);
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
            const FolderContents saved = {{"set/cfg.dat", "new cfg.dat"}, {"set/cfg.fre", "new cfg.fre"}};
            EXPECT_EQ(folder.Everything(), With(before, saved)) << c.what;
        }
    }
}

// A journal that does not carry this user's mark is never carried out,
// whoever wrote it and however it came beside the set: a load reads a set
// that stands as its save found it or as it left it, and names the journal
// and whose file it is; a set it left half saved is refused, and so is a
// save of its files either way. Nothing on disk changes.
TEST(PlantedJournal, OneThatDoesNotCarryTheUsersMarkIsNeverCarriedOut) {
    // A save of cfg.dat and cfg.fre cut short, the old files still kept
    // under their backup names: carried out, it could put either back.
    const std::vector<Entry> entries = {
        {true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("old data"), Print("data")},
        {true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old channels"), Print("channels")}};
    const std::string text = JournalText(entries);
    // The mark of another journal of this user's, put under this one.
    const std::string borrowed = Journal({{false, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", "-", Print("x")}});
    const std::string borrowedMark = borrowed.substr(borrowed.rfind("M "));
    std::string changed = Journal(entries);
    changed.replace(changed.find("4:4242"), 6, "4:4243");
    struct Record {
        const char* what;
        std::string bytes;
        std::string why;
        std::string on;            // where its program ran, as the refusal says it
        bool his = false;          // the journal, backups and markers are another user's files
        std::string name = ".kq-1-3.jnl";
        MarkerMaker marker = UnmarkedMarker;
    };
    const Record records[] = {
        {"another user's, marked under his key", MarkedElsewhere(text), NotHere(), " on the machine vm2", true,
         ".kq-1-3.jnl", MarkerElsewhere},
        {"another user's, committed", MarkedElsewhere(text), NotHere(), " on the machine vm2", true, ".kq-1-3.jok",
         MarkerElsewhere},
        // cp -a or tar makes every file the copier's: his own files, not
        // his program's record.
        {"another user's, copied so it is the user's own file", MarkedElsewhere(text), NotHere(),
         " on the machine vm2", false, ".kq-1-3.jnl", MarkerElsewhere},
        {"the user's own from another machine, or under a key he no longer has",
         MarkedElsewhere(JournalText(entries, 6, WriterHere())), NotHere(), " on this machine"},
        {"planted under the mark of another journal of the user's", text + borrowedMark, NotHere(),
         " on the machine vm2"},
        {"the user's own, changed after it was marked", changed, NotHere(), " on the machine vm2"},
        {"an earlier version's (5)", JournalText(entries, 5), kEarlier, " on the machine vm2"},
        {"an earlier version's (4), of a machine without a name", JournalText(entries, 4, WriterOn("-")), kEarlier,
         " on another machine"},
        // It records no writer to name.
        {"an earlier version's (3)", JournalText(entries, 3), kEarlier, ""},
        // Its own program could not tell it for its own either.
        {"one whose program could not keep its key", text + "M -\n", kKeyless, ""},
    };
    struct State {
        const char* what;
        std::string data, channels;
        bool whole;
    };
    const State states[] = {{"as its save found it", "old data", "old channels", true},
                            {"as its save left it", "data", "channels", true},
                            {"half saved", "data", "old channels", false}};
    for (const Record& r : records)
        for (const State& s : states) {
            SCOPED_TRACE(std::string(r.what) + ", the set " + s.what);
            PlantedFolder folder(With({{"set/cfg.dat", s.data},
                                       {"set/cfg.fre", s.channels},
                                       {"set/.kq-1-2.bak", "old data"},
                                       {"set/.kq-1-5.bak", "old channels"},
                                       {"set/" + r.name, r.bytes}},
                                      MarkersOf(".kq-1-3.jnl", {"cfg.dat", "cfg.fre"}, "set", r.marker)));
            FaultyFileSystem seam;
            if (r.his)
                for (const std::string& part : {r.name, std::string(".kq-1-2.bak"), std::string(".kq-1-5.bak"),
                                                MarkerName("cfg.dat"), MarkerName("cfg.fre")})
                    seam.ForeignOwner(part);
            const FolderContents before = folder.Everything();
            const std::string journal = folder.dir.file("set/" + r.name);
            const std::string whose = r.his ? Bob() : Me();
            const std::string refused = LeftAlone(journal, r.name, whose, "cfg.dat, cfg.fre", r.why, r.on);
            EXPECT_EQ(folder.Load(), s.whole ? s.data + ";" + s.channels + ";\n" +
                                                   ReadBeside(journal, r.name, whose, "cfg.dat, cfg.fre", r.why)
                                             : "refused: " + refused);
            EXPECT_EQ(folder.Save(), refused);
            EXPECT_EQ(folder.Everything(), before);
        }
}

// What a journal of another user's would do, were it carried out, is never
// done: his record is not quoted (the set is named by the files whose
// markers led to it, the machine alone by what he wrote), a journal that
// writes his text over the user's file in place or names a file twice
// changes nothing, and no file system without locks makes his save one
// that may still be under way.
TEST(PlantedJournal, WhatAnotherUsersJournalWouldDoIsNeverDone) {
    const std::string jnl = ".kq-1-3.jnl";
    // His journal of a save that wrote over the notes in place: rolled back,
    // it would write his backup over them.
    const Plant hisBackup{"set/.kq-1-2.bak", "his text"};
    const Entry data{true, "cfg.dat", ".kq-1-4.tmp", ".kq-1-5.bak", Print("data"), Print("new data")};
    const auto overNotes = [](const std::string& dir) {
        Entry notes{true, "notes.txt", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his text"), Print("keep me")};
        notes.oldFile = IdentityOf(dir + "/set/notes.txt");
        notes.how = "W";
        return notes;
    };
    const auto writingOverNotes = [&](const std::string& dir) { return JournalText({data, overNotes(dir)}, 5); };
    struct Case {
        const char* what;
        std::vector<Plant> planted;
        std::vector<std::string> loaded;  // the files loaded and saved
        std::string loads;                // what the load says ("<set>": the set's folder)
        std::string saves;                // why a save of them is refused
        std::vector<std::string> his = {};
        bool noLocks = false;
    };
    const Case cases[] = {
        {"his record naming a file with a line break",
         With({{"set/" + jnl,
                MarkedElsewhere(JournalText({{false, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("data")},
                                             {false, "x\nThe save of everything was finished", ".kq-1-4.tmp",
                                              ".kq-1-5.bak", "-", Print("x")}}))}},
              MarkersOf(jnl, {"cfg.dat"}, "set", MarkerElsewhere)),
         {"cfg.dat", "cfg.fre"},
         "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, Bob(), "cfg.dat", NotHere()),
         LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat", NotHere(), " on the machine vm2"),
         {jnl, MarkerName("cfg.dat")}},
        // In a folder anyone may write, though he may not write the notes.
        {"his journal writing over the notes in place, the set as he found it",
         With({{"set", "", Plant::As::Folder, {}, 0, 0777},
               hisBackup,
               {"set/" + jnl, "", Plant::As::File, writingOverNotes}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"}, "set", UnmarkedMarker)),
         {"cfg.dat", "cfg.fre"},
         "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, Bob(), "cfg.dat", kEarlier),
         LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat", kEarlier, " on the machine vm2"),
         {jnl, ".kq-1-2.bak", MarkerName("cfg.dat"), MarkerName("notes.txt")}},
        {"his journal writing over the notes in place, half of the set saved",
         With({{"set", "", Plant::As::Folder, {}, 0, 0777},
               hisBackup,
               {"set/" + jnl, "", Plant::As::File, writingOverNotes}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"}, "set", UnmarkedMarker)),
         {"cfg.dat", "notes.txt"},
         "refused: " + LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat, notes.txt", kEarlier, " on the machine vm2"),
         LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat, notes.txt", kEarlier, " on the machine vm2"),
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
              MarkersOf(jnl, {"cfg.dat", "notes.txt"}, "set", UnmarkedMarker)),
         {"cfg.dat", "notes.txt"},
         "refused: " + LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat, notes.txt", kEarlier, " on the machine vm2"),
         LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat, notes.txt", kEarlier, " on the machine vm2"),
         {jnl, ".kq-1-2.bak", ".kq-1-7.bak", MarkerName("cfg.dat"), MarkerName("notes.txt")}},
        {.what = "his journal where the file system keeps no locks",
         .planted = With({{"set/" + jnl, MarkedElsewhere(JournalText(
                                             {{false, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", "-", Print("data")}}))}},
                         MarkersOf(jnl, {"cfg.dat"}, "set", MarkerElsewhere)),
         .loaded = {"cfg.dat", "cfg.fre"},
         .loads = "data;channels;\n" + ReadBeside("<set>/" + jnl, jnl, Bob(), "cfg.dat", NotHere()),
         .saves = LeftAlone("<set>/" + jnl, jnl, Bob(), "cfg.dat", NotHere(), " on the machine vm2"),
         .his = {jnl, MarkerName("cfg.dat")},
         .noLocks = true},
        // Where it stands in another folder, the marker that led to it is
        // named, beside the file.
        {"his journal in another folder",
         With({{"other/" + jnl,
                MarkedElsewhere(JournalText(
                    {{true, "../set/cfg.dat", "../set/.kq-1-1.tmp", "../set/.kq-1-2.bak", Print("old data"),
                      Print("data")},
                     {true, "../set/cfg.fre", "../set/.kq-1-4.tmp", "../set/.kq-1-5.bak", Print("channels"),
                      Print("new channels")}}))},
               {"set/.kq-1-2.bak", "old data"},
               {"set/.kq-1-5.bak", "channels"}},
              MarkersOf("../other/" + jnl, {"cfg.dat", "cfg.fre"}, "set", MarkerElsewhere)),
         {"cfg.dat", "cfg.fre"},
         "refused: " + LeftAlone("<set>/" + MarkerName("cfg.dat"), jnl, Bob(), "cfg.dat, cfg.fre", NotHere(),
                                 " on the machine vm2"),
         LeftAlone("<set>/" + MarkerName("cfg.dat"), jnl, Bob(), "cfg.dat, cfg.fre", NotHere(), " on the machine vm2"),
         {jnl, ".kq-1-2.bak", ".kq-1-5.bak", MarkerName("cfg.dat"), MarkerName("cfg.fre")}},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        FaultyFileSystem seam;
        for (const std::string& part : c.his) seam.ForeignOwner(part);
        if (c.noLocks) seam.NoLocks();
        const FolderContents before = folder.Everything();
        EXPECT_EQ(folder.Load(c.loaded), folder.Filled(c.loads)) << c.what;
        EXPECT_EQ(folder.Save(c.loaded), folder.Filled(c.saves)) << c.what;
        EXPECT_EQ(folder.Everything(), before) << c.what;
    }
}

// The user's set in a team folder his group may read, and beside it what
// another user who may write the folder left there: a journal marked under
// his own key, its backups and markers. Carried out, it would put his data
// and channels in place of the user's. The user's load leaves it; so does
// his load of a copy he makes of the folder, though every file of the copy
// is his own.
TEST(PlantedJournal, ACopyOfATeamFolderCarriesOutNothingAnotherUserLeftThere) {
    TempDir dir;
    dir.write("team/cfg.dat", "data");
    dir.write("team/cfg.fre", "channels");
    for (const char* name : {"team/cfg.dat", "team/cfg.fre"}) ASSERT_EQ(::chmod(dir.file(name).c_str(), 0640), 0);
    ASSERT_EQ(::chmod(dir.file("team").c_str(), 0770), 0);
    const std::string jnl = ".kq-1-3.jnl";
    dir.write("team/.kq-1-2.bak", "his data");
    dir.write("team/.kq-1-5.bak", "his channels");
    dir.write("team/" + jnl,
              MarkedElsewhere(JournalText(
                  {{true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his data"), Print("data")},
                   {true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("his channels"), Print("channels")}})));
    for (const char* name : {"cfg.dat", "cfg.fre"})
        dir.write("team/" + MarkerName(name), MarkerElsewhere(jnl, name));
    const FolderContents team = Contents(dir.file("team"));
    const std::vector<std::string> inTeam{dir.file("team/cfg.dat"), dir.file("team/cfg.fre")};
    {
        FaultyFileSystem seam;
        for (const std::string& name : {jnl, std::string(".kq-1-2.bak"), std::string(".kq-1-5.bak"),
                                        MarkerName("cfg.dat"), MarkerName("cfg.fre")})
            seam.ForeignOwner(dir.file("team/" + name));
        EXPECT_EQ(LoadSet(inTeam), "data;channels;\n" + ReadBeside(dir.file("team/" + jnl), jnl, Bob(),
                                                                    "cfg.dat, cfg.fre", NotHere()));
        EXPECT_EQ(Contents(dir.file("team")), team);
    }
    fs::copy(dir.file("team"), dir.file("copy"), fs::copy_options::recursive);
    const std::vector<std::string> inCopy{dir.file("copy/cfg.dat"), dir.file("copy/cfg.fre")};
    EXPECT_EQ(LoadSet(inCopy), "data;channels;\n" + ReadBeside(dir.file("copy/" + jnl), jnl, Me(),
                                                                "cfg.dat, cfg.fre", NotHere()));
    EXPECT_EQ(SaveSet(inCopy),
              LeftAlone(dir.file("copy/" + jnl), jnl, Me(), "cfg.dat, cfg.fre", NotHere(), " on the machine vm2"));
    EXPECT_EQ(Contents(dir.file("copy")), team);
}

// Makes this process (a ChildProcess's) the user `user` of the group
// `team`, with a state folder of his own for his key; whether it is him.
bool BecomeWithKey(uid_t user, gid_t team, const std::string& state) {
    if (::geteuid() != user) {
        const gid_t groups[] = {team};
        if (::setgroups(1, groups) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) return false;
    }
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    platform::traces::ForgetMarkKey();
    return true;
}

// The same with two accounts of a team: the other user's program marks
// what he leaves under his own key, and the user copies the folder with
// cp -a, as himself.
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
        fs::create_directories(state);
        ASSERT_EQ(::chown(state.c_str(), user, user), 0);
        ASSERT_EQ(::chmod(state.c_str(), 0700), 0);
    }
    dir.write("team/cfg.dat", "data");
    dir.write("team/cfg.fre", "channels");
    for (const char* name : {"cfg.dat", "cfg.fre"}) {
        ASSERT_EQ(::chown(dir.file(std::string("team/") + name).c_str(), kUser, kTeam), 0);
        ASSERT_EQ(::chmod(dir.file(std::string("team/") + name).c_str(), 0640), 0);
    }
    const std::string jnl = ".kq-1-3.jnl";
    ChildProcess other([&](int, ChildProcess::Parent&) -> std::string {
        if (!BecomeWithKey(kOther, kTeam, dir.file("state-" + std::to_string(kOther)))) return "still the superuser";
        const auto write = [&](const std::string& name, std::string text, bool mark) {
            if (mark) platform::traces::AppendMark(text);
            std::ofstream(team + "/" + name) << text;
        };
        write(".kq-1-2.bak", "his data", false);
        write(".kq-1-5.bak", "his channels", false);
        write(jnl,
              JournalText({{true, "cfg.dat", ".kq-1-1.tmp", ".kq-1-2.bak", Print("his data"), Print("data")},
                           {true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("his channels"), Print("channels")}}),
              true);
        for (const char* name : {"cfg.dat", "cfg.fre"}) write(MarkerName(name), MarkerText(2, jnl, name), true);
        return "left";
    });
    ChildProcess user([&](int request, ChildProcess::Parent&) -> std::string {
        if (!BecomeWithKey(kUser, kTeam, dir.file("state-" + std::to_string(kUser)))) return "still the superuser";
        if (request == 0) return LoadSet({team + "/cfg.dat", team + "/cfg.fre"});
        if (std::system(("cp -a " + team + " " + copy).c_str()) != 0) return "not copied";
        return LoadSet({copy + "/cfg.dat", copy + "/cfg.fre"}) + "\n" + SaveSet({copy + "/cfg.dat", copy + "/cfg.fre"});
    });
    ASSERT_EQ(other.Run(0), "left");
    const FolderContents left = Contents(team);
    const std::string him = platform::traces::UserName(kOther), me = platform::traces::UserName(kUser);
    const std::string notHis = "does not carry the mark of " + me + "'s program here";
    EXPECT_EQ(user.Run(0), "data;channels;\n" + ReadBeside(team + "/" + jnl, jnl, him, "cfg.dat, cfg.fre", notHis));
    EXPECT_EQ(Contents(team), left);
    EXPECT_EQ(user.Run(1), "data;channels;\n" + ReadBeside(copy + "/" + jnl, jnl, me, "cfg.dat, cfg.fre", notHis) +
                               "\n" +
                               LeftAlone(copy + "/" + jnl, jnl, me, "cfg.dat, cfg.fre", notHis, " on the machine vm2"));
    EXPECT_EQ(Contents(copy), left);
}

// Where the file system keeps no permissions or owners (a FAT, exFAT or
// NTFS stick, whose every file shows the mode and owner it was mounted
// with), a save of this user's cut short there is still finished: his
// mark, not a file's mode, names or owner, tells his program's traces. A
// read-only mount, or a folder he may not write, only keeps it from being
// carried out; and another program's journal there is left alone as
// anywhere else.
TEST(PlantedJournal, ItsMarkCountsWhateverTheFileSystemKeeps) {
    TraceNames n;
    const std::string text =
        JournalText({{true, "cfg.fre", n.Tmp(1), n.Bak(2), Print("old channels"), Print("channels")}});
    std::string marked = text;
    platform::traces::AppendMark(marked);
    const auto planted = [&](const std::string& journal) {
        return std::vector<Plant>{AnyoneMayWrite({"set/" + n.Bak(2), "old channels"}),
                                  AnyoneMayWrite({"set/" + n.Jnl(3), journal}),
                                  AnyoneMayWrite({"set/" + MarkerName("cfg.fre"), Marker(n.Jnl(3), "cfg.fre")})};
    };
    const std::string rolledBack = "data;old channels;";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&, const std::string& set)> as;
        std::string loads;          // what the load reads, and says ("<set>": the set's folder)
        std::string refused = "";  // else a part of its refusal
        bool unmarked = false;     // another program's journal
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
        {"another program's journal on such a mount",
         [](FaultyFileSystem& seam, const std::string&) { seam.MountMode(0777); },
         "data;channels;\n" + ReadBeside("<set>/" + n.Jnl(3), n.Jnl(3), Me(), "cfg.fre", NotHere()), "", true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(planted(c.unmarked ? MarkedElsewhere(text) : marked));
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
            continue;
        }
        EXPECT_EQ(folder.dir.read("set/cfg.fre"), "old channels") << c.what;
        for (const auto& [name, bytes] : folder.Everything())
            EXPECT_FALSE(IsSaveTraceName(platform::traces::NameOf(name))) << c.what << ": " << name << " left";
    }
}

// A roll-back puts an old file back only from a file at the backup's name
// that is the user's own, is the old file itself or has no other name, and
// holds the old contents its journal records; only the fingerprints tell
// which files need it, so a file at a temporary file's name proves nothing,
// and a file that holds neither the old nor the new contents stays. A
// backup goes only once every other trace is gone, and only where it holds
// the old contents; and of two journals at one journal's names, the one
// that carries the user's mark is carried out, the uncommitted one where
// both do.
TEST(PlantedJournal, ARollBackPutsBackOnlyTheOldContentsItsJournalRecords) {
    TraceNames n;
    const std::string jnl = n.Jnl(3), jok = n.Jok(3), bak = n.Bak(2), tmp = n.Tmp(1);
    // A save of cfg.fre that died once its new channel file was in place.
    const Entry channels{true, "cfg.fre", tmp, bak, Print("old channels"), Print("channels")};
    const Plant journal{"set/" + jnl, Journal({channels})};
    const Plant backup{"set/" + bak, "old channels"};
    const std::vector<Plant> markers = MarkersOf(jnl, {"cfg.fre"});
    const std::vector<Plant> cutShortOnce = With({journal}, markers);
    // The same save of cfg.fre and cfg.dat, cut short between its renames:
    // cfg.dat's new file still waits under its temporary name.
    const std::vector<Entry> both{channels, {true, "cfg.dat", n.Tmp(4), n.Bak(5), Print("data"), Print("new data")}};
    const Plant bothJournal{"set/" + jnl, Journal(both)};
    const std::vector<Plant> cutShort =
        With({bothJournal, backup, {"set/" + n.Tmp(4), "new data"}, {"set/" + n.Bak(5), "data"}},
             MarkersOf(jnl, {"cfg.fre", "cfg.dat"}));
    const FolderContents bothMarkers = {{MarkerName("cfg.fre"), Marker(jnl, "cfg.fre")},
                                        {MarkerName("cfg.dat"), Marker(jnl, "cfg.dat")}};
    const std::string missing = "its old contents are missing";
    const std::string notTheOldFile =
        "its backup " + bak + " is another user's file, or a file with another name as well, not its old contents";
    const FolderContents restored = {{"cfg.dat", "data"}, {"cfg.fre", "old channels"}, {"notes.txt", "keep me"}};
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
         With({{"set/" + jnl, Journal({{true, "cfg.fre", tmp, bak, Print("keep me too"), Print("channels")}})},
               HardLinkAt("set/" + bak, "other/notes.txt")},
              markers),
         notTheOldFile},
        // The old file itself keeps every name it has: the user's own
        // second name, or a snapshot's.
        {"its backup is the old file, which has another name as well",
         With({{"set/keep.fre", "old channels"},
               HardLinkAt("set/" + bak, "set/keep.fre"),
               {"set/" + jnl, "", Plant::As::File,
                [channels](const std::string& dir) {
                    Entry same = channels;
                    same.oldFile = IdentityOf(dir + "/set/keep.fre");
                    return Journal({same});
                }}},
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
         With({{"set/" + jnl,
                Journal({{true, "cfg.dat", n.Tmp(4), n.Bak(5), Print("old data"), Print("data")},
                         {true, "notes.txt", n.Tmp(6), n.Bak(7), Print("old notes"), Print("new notes")}})},
               {"set/" + n.Bak(5), "old data"},
               {"set/" + n.Bak(7), "old notes"}},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"})),
         "old data;channels;",
         FolderContents{{"cfg.dat", "old data"}, {"cfg.fre", "channels"}, {"notes.txt", "keep me"}}},
        // Nor is a file of the journal's read whose length is neither the
        // old nor the new contents', however long it is.
        {"a file of the journal's far longer than its old or new contents",
         With({{"set/" + jnl,
                Journal({{true, "cfg.dat", n.Tmp(4), n.Bak(5), Print("data"), Print("new data")},
                         {true, "notes.txt", n.Tmp(6), n.Bak(7), Print("old notes"), Print("new notes")}})},
               {"set/" + n.Bak(5), "data"},
               SparseAt("set/notes.txt", "keep me", longNotes.size())},
              MarkersOf(jnl, {"cfg.dat", "notes.txt"})),
         "data;channels;",
         FolderContents{{"cfg.dat", "data"}, {"cfg.fre", "channels"}, {"notes.txt", longNotes}},
         {},
         "",
         "notes.txt"},
        // Committed, it is rolled forward: what stands at a backup's name
        // and is no old file of the save's stays.
        {"a committed journal whose backup holds something else",
         With({{"set/" + jok, journal.bytes}, {"set/" + bak, "someone's"}}, markers),
         "data;channels;",
         With(untouched, {{bak, "someone's"}})},
        // Its new file went in all the same; the empty file there goes with
        // the other traces.
        {"a file at a temporary file's name",
         With(cutShort, Plant{"set/" + tmp, ""}),
         "data;old channels;",
         restored},
        // Of the same journal under both names, the uncommitted one counts.
        {"a copy of it under the committed name",
         With(cutShort, Plant{"set/" + jok, bothJournal.bytes}),
         "data;old channels;",
         With(restored, {{jok, bothJournal.bytes}})},
        // Another program's journal at the other name hides neither.
        {"another program's journal under the committed name",
         With(cutShort, Plant{"set/" + jok, MarkedElsewhere(JournalText(both))}),
         "data;old channels;",
         With(restored, {{jok, MarkedElsewhere(JournalText(both))}})},
        {"another program's journal under the uncommitted name",
         With({{"set/" + jok, journal.bytes}, {"set/" + jnl, MarkedElsewhere(JournalText({channels}))}, backup},
              markers),
         "data;channels;",
         With(untouched, {{jnl, MarkedElsewhere(JournalText({channels}))}})},
        // Whole once put back, it loads; the journal keeps what it could
        // not remove, and no backup goes before it.
        {"a temporary file that cannot be removed",
         With(cutShort, Plant{"set/" + tmp, "half"}),
         "data;old channels;",
         With(With(restored, {{tmp, "half"},
                              {jnl, bothJournal.bytes},
                              {n.Tmp(4), "new data"},
                              {n.Bak(5), "data"}}),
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
            FaultyFileSystem seam;
            for (const std::string& part : c.foreign) seam.ForeignOwner(part);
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
    const std::string journal = ".kq-1-3.jnl";
    const std::string marker = MarkerName("notes.txt");
    PlantedFolder folder(With({{"set/" + journal, MarkedElsewhere(JournalText({{false, "notes.txt", ".kq-1-1.tmp",
                                                                                ".kq-1-2.bak", "-",
                                                                                Print("keep me")}}))}},
                              MarkersOf(journal, {"notes.txt"}, "set", MarkerElsewhere)));
    FaultyFileSystem seam;
    seam.ForeignOwner(journal);
    seam.ForeignOwner(marker);
    const FolderContents before = folder.Everything();
    const std::string path = folder.dir.file("set/" + journal);
    EXPECT_EQ(folder.Load(), "data;channels;");
    EXPECT_EQ(folder.Load({"notes.txt"}), "keep me;\n" + ReadBeside(path, journal, Bob(), "notes.txt", NotHere()));
    EXPECT_EQ(folder.Save({"notes.txt"}),
              LeftAlone(path, journal, Bob(), "notes.txt", NotHere(), " on the machine vm2"));
    EXPECT_EQ(folder.Everything(), before);
    EXPECT_EQ(folder.Save(), "");
    EXPECT_EQ(folder.Everything(), With(before, {{"set/cfg.dat", "new cfg.dat"}, {"set/cfg.fre", "new cfg.fre"}}));
}

// However many files a journal names, a message names a few: this user's
// own by its entries, another program's by the files of the set whose
// markers led to it.
TEST(PlantedJournal, AMessageNamesAFewFilesOfALongJournal) {
    TraceNames n;
    // Cut short with the backup of the data file lost.
    std::vector<Entry> entries{{true, "cfg.dat", n.Tmp(1), n.Bak(2), Print("old data"), Print("data")}};
    for (int i = 1; i <= 1000; ++i) {
        const std::string at = std::to_string(i);
        entries.push_back({false, "f" + at, ".kq-2-" + at + ".tmp", ".kq-3-" + at + ".bak", "-", Print("x")});
    }
    const std::string journal = n.Jnl(3);
    PlantedFolder folder(With({{"set/" + journal, Journal(entries)}}, MarkersOf(journal, {"cfg.dat"})));
    EXPECT_EQ(folder.Load(), "refused: " + folder.dir.file("set/cfg.dat") +
                                 ": An interrupted save of cfg.dat, f1, f2 and 998 more could not be finished (its "
                                 "old contents are missing); " +
                                 journal + " keeps its record");

    entries.insert(entries.begin() + 1,
                   {{true, "cfg.fre", ".kq-1-4.tmp", ".kq-1-5.bak", Print("old channels"), Print("channels")},
                    {true, "notes.txt", ".kq-1-6.tmp", ".kq-1-7.bak", Print("old notes"), Print("keep me")}});
    const std::vector<std::string> set{"cfg.dat", "cfg.fre", "notes.txt", "f1", "f2"};
    PlantedFolder theirs(
        With({{"set/.kq-1-3.jnl", JournalText(entries, 5)}}, MarkersOf(".kq-1-3.jnl", set, "set", UnmarkedMarker)));
    EXPECT_EQ(theirs.Load(set), "refused: " + LeftAlone(theirs.dir.file("set/.kq-1-3.jnl"), ".kq-1-3.jnl", Me(),
                                                        "cfg.dat, cfg.fre, notes.txt and 2 more", kEarlier,
                                                        " on the machine vm2"));
}

// A journal's file outside its folder is carried out by a load of a set
// that resolves to it: a channel file linked into that folder.
TEST(PlantedJournal, AFileOutsideItsFolderIsFinishedByTheSetLinkedToIt) {
    TraceNames n;
    PlantedFolder folder;
    fs::remove(folder.dir.file("set/cfg.fre"));
    folder.dir.write("other/cfg.fre", "new channels");
    fs::create_symlink("../other/cfg.fre", folder.dir.file("set/cfg.fre"));
    // A save of cfg.dat that died once its new channel file was in place:
    // the old one waits under its backup name, and the marker beside it
    // leads to the journal beside the data file.
    folder.dir.write("other/" + n.Bak(2), "channels");
    const std::string journal = Journal({{true, "../other/cfg.fre", "../other/" + n.Tmp(1), "../other/" + n.Bak(2),
                                          Print("channels"), Print("new channels")}});
    folder.dir.write("set/" + n.Jnl(4), journal);
    const std::string marker = "other/" + MarkerName("cfg.fre");
    folder.dir.write(marker, Marker("../set/" + n.Jnl(4), "cfg.fre"));
    // A save of a set that does not resolve to it leaves it, marker and
    // all: its journal stands elsewhere, yet stands.
    for (const char* each : {"set/notes.txt", "other/notes.txt"}) {
        FinishSavesOf({folder.dir.file(each)});
        EXPECT_EQ(folder.dir.read("other/cfg.fre"), "new channels") << each;
        EXPECT_EQ(folder.dir.read("set/" + n.Jnl(4)), journal) << each;
        EXPECT_EQ(folder.dir.read(marker), Marker("../set/" + n.Jnl(4), "cfg.fre")) << each;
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
    TraceNames n;
    const std::string journal = n.Jnl(3);
    const std::vector<Plant> cutShort =
        With({{"set/" + journal,
               Journal({{true, "cfg.fre", n.Tmp(1), n.Bak(2), Print("old channels"), Print("channels")}})},
              {"set/" + n.Bak(2), "old channels"}},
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
            swap(journal, Journal({{true, "cfg.fre", n.Tmp(1), n.Bak(2), Print("channels"), Print("newer channels")}}));
        };
        EXPECT_EQ(folder.Load(), "data;channels;");
        EXPECT_GE(swapping.looks, lockedAt);
    }

    // The same for any trace: a file swapped in between the look and the
    // open is not opened as the one looked at.
    const std::string temp = n.Tmp(9);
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
    TraceNames n;
    const std::string marker = MarkerName("cfg.dat");
    PlantedFolder folder({
        // Committed, and finished by the load: the notes' marker leads to it.
        {"set/" + n.Jok(1),
         Journal({{true, "cfg.dat", n.Tmp(2), n.Bak(3), Print("old data"), Print("data")},
                  {false, "notes.txt", n.Tmp(8), n.Bak(9), "-", Print("keep me")}})},
        {"set/" + n.Bak(3), "old data"},
        {"set/" + MarkerName("notes.txt"), Marker(n.Jnl(1), "notes.txt")},
        // Cut short with its backup lost: it stays, and so does its marker.
        {"set/" + n.Jnl(5), Journal({{true, "cfg.dat", n.Tmp(6), n.Bak(7), Print("older data"), Print("data")}})},
        {"set/" + marker, Marker(n.Jnl(5), "cfg.dat")},
    });
    EXPECT_NE(folder.Load({"cfg.dat", "notes.txt"}).find("its old contents are missing"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.dir.file("set/" + n.Jok(1))));
    EXPECT_FALSE(fs::exists(folder.dir.file("set/" + MarkerName("notes.txt"))));
    EXPECT_TRUE(fs::exists(folder.dir.file("set/" + n.Jnl(5))));
    EXPECT_EQ(folder.dir.read("set/" + marker), Marker(n.Jnl(5), "cfg.dat"));
}

// A marker that leads to no journal, or a temporary file that no journal
// names, is removed only where this user's program left it, which its mark
// tells (a temporary file's, in its name): not another program's, nor one
// of an earlier version, whoever's file it is. A marker he may not open is
// no save of his program's, and the load does not wait for it.
TEST(PlantedMarker, AStaleMarkerGoesOnlyWhenThisUsersProgramLeftIt) {
    TraceNames n;
    const std::string marker = MarkerName("cfg.dat");
    const std::string leadingNowhere = n.Jnl(5);
    struct Case {
        const char* what;
        Plant planted;
        bool goes;
        bool his = false;         // the file shows another owner
        bool unopenable = false;  // this user may not open it
    };
    const Case cases[] = {
        {"this user's marker", {"set/" + marker, Marker(leadingNowhere, "cfg.dat")}, true},
        {"this user's marker, showing another owner", {"set/" + marker, Marker(leadingNowhere, "cfg.dat")}, true,
         true},
        {"an earlier version's marker", {"set/" + marker, UnmarkedMarker(leadingNowhere, "cfg.dat")}, false},
        {"another program's marker", {"set/" + marker, MarkerElsewhere(leadingNowhere, "cfg.dat")}, false, true},
        {"a marker whose mark is left out",
         {"set/" + marker, MarkerText(2, leadingNowhere, "cfg.dat") + "M -\n"},
         false},
        {"a marker this user may not open", {"set/" + marker, Marker(leadingNowhere, "cfg.dat")}, false, true,
         true},
        {"this user's temporary file", {"set/" + n.Tmp(6), "half"}, true},
        {"a temporary file of a name without a mark", {"set/.kq-1-6.tmp", "half"}, false},
        {"a temporary file of a name with another program's mark", {"set/.kq-1-6-0123456789abcdef.tmp", "half"},
         false},
    };
    for (const Case& c : cases) {
        PlantedFolder folder({c.planted});
        FaultyFileSystem seam;
        if (c.his) seam.ForeignOwner(platform::traces::NameOf(c.planted.path));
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
    const std::string marker = MarkerName("cfg.dat");
    TraceNames n;
    PlantedFolder folder({{"set/" + marker, Marker(n.Jnl(5), "cfg.dat")}});
    const platform::ScopedLockPatience briefly{std::chrono::milliseconds(0)};
    FaultyFileSystem seam;
    seam.FailReads(marker, EIO);
    EXPECT_EQ(folder.Load(), folder.Filled("refused: <set>/" + marker + ": Input/output error"));
    EXPECT_TRUE(fs::exists(folder.dir.file("set/" + marker)));
}

// Whatever stands at the name of a file's marker and is no marker of a save
// under way is in a save's way at once, named with where it stands. Only a
// marker this user's program left that leads nowhere is replaced; one that
// leads to another program's journal is that journal's to name. A load
// looks past whatever is no marker of this program's.
TEST(PlantedMarker, WhatStandsInAMarkersWayIsNamedAtOnce) {
    TraceNames n;
    const std::string marker = MarkerName("cfg.dat");
    const std::string at = "set/" + marker;
    const auto inTheWay = [&](const std::string& what, const std::string& more = "") {
        return "<set>/" + marker + ": " + what + " stands where the save marker of cfg.dat goes" + more +
               "; nothing was changed: move it elsewhere, then save again";
    };
    const std::string notLeftHere = ", and it was not left by this user's program";
    const std::string hisJournal = ".kq-1-1.jok";
    const Plant foreignJournal{"set/" + hisJournal,
                               MarkedElsewhere(JournalText({{true, "cfg.dat", ".kq-1-2.tmp", ".kq-1-3.bak",
                                                             Print("old data"), Print("data")}}))};
    const std::string nowhere = n.Jnl(5);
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
        {"another user's marker leading nowhere",
         {{at, MarkerElsewhere(nowhere, "cfg.dat")}},
         inTheWay("A file of " + Bob() + "'s", notLeftHere),
         {marker}},
        {"another user's marker leading nowhere, where the file system keeps no locks",
         {{at, MarkerElsewhere(nowhere, "cfg.dat")}},
         inTheWay("A file of " + Bob() + "'s", notLeftHere),
         {marker},
         true},
        {"an earlier version's marker of the user's own leading nowhere",
         {{at, UnmarkedMarker(nowhere, "cfg.dat")}},
         inTheWay("A file", notLeftHere)},
        {"this user's marker leading nowhere", {{at, Marker(nowhere, "cfg.dat")}}, ""},
        {"this user's marker leading nowhere, showing another owner", {{at, Marker(nowhere, "cfg.dat")}}, "", {marker}},
        // Named where the journal stands, as a load names it.
        {"another user's marker of a journal that stands",
         {foreignJournal, {at, MarkerElsewhere(".kq-1-1.jnl", "cfg.dat")}},
         LeftAlone("<set>/" + hisJournal, hisJournal, Bob(), "cfg.dat", NotHere(), " on the machine vm2"),
         {marker, hisJournal},
         false,
         false,
         "data;channels;\n" + ReadBeside("<set>/" + hisJournal, hisJournal, Bob(), "cfg.dat", NotHere())},
        // A superuser's save cut short where a marker is created in place
        // (no hard links, no rename that replaces nothing) leaves one the
        // user may not read: it is named with its owner.
        {.what = "another user's marker this user may not read",
         .planted = {{at, MarkerElsewhere(nowhere, "cfg.dat")}},
         .says = inTheWay("A file of " + Bob() + "'s", ", and this user may not read it"),
         .foreign = {marker},
         .unreadable = true},
    };
    for (const Case& c : cases) {
        PlantedFolder folder(c.planted);
        const FolderContents before = folder.Everything();
        const auto as = [&](FaultyFileSystem& seam) {
            for (const std::string& part : c.foreign) seam.ForeignOwner(part);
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
