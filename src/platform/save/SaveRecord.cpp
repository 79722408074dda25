#include "platform/save/SaveRecord.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string_view>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"
#include "platform/save/Ownership.h"

namespace platform::traces {

namespace {

namespace fsys = std::filesystem;

// A record, begun with a save's first temporary file and added to as the
// save goes, each line in one write:
//
//   KQRECORD 2
//   S <id> <folder> <folder's identity>
//   W <the program that makes the save>
//   T <file> <temporary file> <its identity>   a file staged, as soon as its temporary file is made
//   D <index> <new bytes>                      once that temporary file is written
//   F <index> <0|1> <backup> <old file> <old bytes> <new bytes> <marker>
//   ...                                        each file the save goes on with, once all are staged (1: it had an old file)
//   END                                        synced: from here on the save may change the set
//   K <index> <copy> <its identity>            a copy made to be that file's backup (no second name could be made)
//   C                                          every new file went in
//
// each value a field (platform/save/SaveTraces.h, AppendField), the file
// named from the folder, the others by their names beside it, a file by the
// index of its T line, identities as "<device>:<inode>" ("-" none), bytes as
// fingerprints ("-" none). A file staged that the save did not go on with (its
// stage failed) is named by no F line, and is none of its set. The version
// before wrote "KQRECORD 1" and named no file by which file it is: such a
// record is none.
constexpr std::string_view kHead = "KQRECORD 2\n";
constexpr std::string_view kEnd = "END\n";
constexpr std::string_view kCommitted = "C\n";
constexpr std::string_view kSuffix = ".save";
constexpr std::size_t kIdDigits = 32;
// A record names four files and two folders at most for each of a set's
// few files.
constexpr std::size_t kRecordLimit = kSmallFileLimit + 8 * 4096;

// Why a save went unrecorded, until it is said; said once a run.
struct Notice {
    std::optional<FileProblem> pending;
    bool said = false;
};
Notice& TheNotice() {
    static Notice notice;
    return notice;
}

// The user's state folder of this program: $XDG_STATE_HOME where it is an
// absolute path (a relative one counts for nothing), else under his home;
// "" where he has none.
std::string StatePath(uid_t user) {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/kq314";
    std::string name, home;
    gid_t group = 0;
    if (!UserEntry(user, name, group, &home) || home.empty() || home.front() != '/') return "";
    return (home == "/" ? "" : home) + "/.local/state/kq314";
}

bool IsHexId(std::string_view text) {
    return text.size() == kIdDigits && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A name the file layer gives a file of a set: no trace's, and no folder's.
bool IsFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos && !KindOf(name);
}

// `path` reached, each folder that leads to it made where it is missing:
// private, and made with the user's own ids, so that it is his whenever a
// kill comes.
std::variant<Folder, FileProblem> Made(const std::string& path) {
    auto reached = ReachFolder(path);
    const auto* missing = std::get_if<FileProblem>(&reached);
    const std::size_t slash = path.rfind('/');
    if (!missing || missing->kind != FileProblem::Kind::Missing || slash == std::string::npos) return reached;
    auto up = Made(slash == 0 ? "/" : path.substr(0, slash));
    if (auto* refused = std::get_if<FileProblem>(&up)) return *refused;
    const Folder& parent = std::get<Folder>(up);
    const std::string name = path.substr(slash + 1);
    {
        const AsTheUser ids;
        FileSystem& fs = Files();
        if (ids.Failed()) return ProblemOf(path, EPERM);
        if (fs.MakeFolderAt(parent->fd(), name, 0700) == 0) {
            // Whatever the umask took away, it is his to use, and his alone.
            const int fd = fs.OpenAt(parent->fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK, 0);
            const int error = fd < 0 ? errno : fs.ChangeMode(fd, 0700) == 0 ? 0 : errno;
            if (fd >= 0) fs.Close(fd);
            if (error) return ProblemOf(path, error);
        } else if (errno != EEXIST) {
            return ProblemOf(path, errno);
        }
    }
    return ReachFolder(path);
}

std::string RecordName(const std::string& id) { return id + std::string(kSuffix); }

std::string_view AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool TakeLineEnd(std::string_view& t) { return TakeTag(t, "\n"); }

std::optional<std::string_view> TakeName(std::string_view& t, Kind kind) {
    const auto name = TakeField(t);
    if (!name || KindOf(*name) != kind || name->find('/') != std::string_view::npos) return std::nullopt;
    return name;
}

std::optional<Identity> TakeIdentity(std::string_view& t, bool noneAllowed) {
    const auto field = TakeField(t);
    if (!field) return std::nullopt;
    if (*field == "-") return noneAllowed ? std::optional<Identity>(Identity{}) : std::nullopt;
    return ParseIdentity(*field);
}

// A file's index: of one of `count` files staged.
std::optional<std::size_t> TakeIndex(std::string_view& t, std::size_t count) {
    const auto field = TakeField(t);
    std::size_t n = 0;
    if (!field) return std::nullopt;
    const auto [end, ec] = std::from_chars(field->data(), field->data() + field->size(), n);
    if (ec != std::errc() || end != field->data() + field->size() || n >= count) return std::nullopt;
    return n;
}

std::optional<Fingerprint> TakeBytes(std::string_view& t, bool noneAllowed) {
    const auto field = TakeField(t);
    if (!field) return std::nullopt;
    if (*field == "-") return noneAllowed ? std::optional<Fingerprint>(Fingerprint{}) : std::nullopt;
    return Fingerprint::Parse(*field);
}

// "T": a file staged, from the record's folder `folder`.
bool TakeStaged(std::string_view& t, const std::string& folder, std::vector<RecordedFile>& files) {
    RecordedFile f;
    const auto target = TakeField(t);
    const auto temp = target ? TakeName(t, Kind::Temp) : std::nullopt;
    const auto identity = temp ? TakeIdentity(t, false) : std::nullopt;
    if (!identity || !TakeLineEnd(t)) return false;
    // The file may stand in another folder than the record's (a companion
    // the user's link leads to); what the save made stands beside it.
    f.target = (fsys::path(folder) / std::string(*target)).lexically_normal().string();
    if (!IsFileName(NameOf(f.target))) return false;
    f.temp = *temp;
    f.tempFile = *identity;
    files.push_back(std::move(f));
    return true;
}

// "D": what a temporary file holds.
bool TakeWritten(std::string_view& t, std::vector<RecordedFile>& files) {
    const auto n = TakeIndex(t, files.size());
    const auto bytes = n ? TakeBytes(t, false) : std::nullopt;
    if (!bytes || !TakeLineEnd(t)) return false;
    files[*n].fresh = *bytes;
    return true;
}

// "F": the rest of a file the save goes on with.
bool TakeReplaced(std::string_view& t, std::vector<RecordedFile>& files, std::vector<bool>& replaced) {
    const auto n = TakeIndex(t, files.size());
    if (!n || replaced[*n]) return false;
    RecordedFile& f = files[*n];
    replaced[*n] = true;
    const auto had = TakeField(t);
    if (!had || (*had != "0" && *had != "1")) return false;
    f.hadOld = *had == "1";
    const auto backup = TakeName(t, Kind::Backup);
    const auto old = backup ? TakeIdentity(t, !f.hadOld) : std::nullopt;
    const auto oldBytes = old ? TakeBytes(t, !f.hadOld) : std::nullopt;
    const auto newBytes = oldBytes ? TakeBytes(t, false) : std::nullopt;
    const auto marker = newBytes ? TakeIdentity(t, true) : std::nullopt;
    if (!marker || !TakeLineEnd(t)) return false;
    f.backup = *backup;
    f.oldFile = f.backupFile = *old;  // a second name of the old file, unless a copy is named
    f.markerFile = *marker;
    if (f.hadOld) f.old = *oldBytes;
    f.fresh = *newBytes;
    return true;
}

// "K": a copy made to be a file's backup.
bool TakeCopy(std::string_view& t, std::vector<RecordedFile>& files, const std::vector<bool>& replaced) {
    const auto n = TakeIndex(t, files.size());
    const auto copy = n ? TakeName(t, Kind::Temp) : std::nullopt;
    const auto identity = copy ? TakeIdentity(t, false) : std::nullopt;
    if (!identity || !replaced[*n] || !files[*n].hadOld || !TakeLineEnd(t)) return false;
    files[*n].copy = *copy;
    files[*n].backupFile = *identity;
    return true;
}

std::string Line(std::string_view tag, std::initializer_list<std::string> fields) {
    std::string line(tag);
    for (const std::string& field : fields) AppendField(line, field);
    return line + "\n";
}

}  // namespace

Place RecordedFile::Target() const { return {folder, NameOf(target)}; }

std::optional<SaveRecord> DecodeRecord(std::span<const uint8_t> bytes, const std::string& at) {
    std::string_view t = AsText(bytes);
    SaveRecord record;
    if (!TakeTag(t, kHead) || !TakeTag(t, "S")) return std::nullopt;
    const auto id = TakeField(t), folder = id ? TakeField(t) : std::nullopt;
    const auto identity = folder ? TakeIdentity(t, true) : std::nullopt;
    if (!identity || !IsHexId(*id) || !folder->starts_with('/') || !TakeLineEnd(t) || !TakeTag(t, "W"))
        return std::nullopt;
    record.id = *id;
    record.folder = *folder;
    record.folderIdentity = *identity;
    const auto writer = TakeWriter(t);
    if (!writer || !TakeLineEnd(t)) return std::nullopt;
    record.writer = *writer;
    const std::string names = at.empty() ? record.folder : at;
    std::vector<RecordedFile>& files = record.files;
    for (;;) {
        if (TakeTag(t, "T")) {
            if (!TakeStaged(t, names, files)) return std::nullopt;
        } else if (TakeTag(t, "D")) {
            if (!TakeWritten(t, files)) return std::nullopt;
        } else {
            break;
        }
    }
    if (t.empty()) return record;
    std::vector<bool> replaced(files.size(), false);
    while (TakeTag(t, "F"))
        if (!TakeReplaced(t, files, replaced)) return std::nullopt;
    if (!TakeTag(t, kEnd)) return std::nullopt;
    record.replacing = true;
    while (TakeTag(t, "K"))
        if (!TakeCopy(t, files, replaced)) return std::nullopt;
    record.committed = TakeTag(t, kCommitted);
    if (!t.empty()) return std::nullopt;
    // A file staged that the save did not go on with is none of its set.
    std::vector<RecordedFile> kept;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (replaced[i]) kept.push_back(std::move(files[i]));
    files = std::move(kept);
    return record;
}

bool HoldsNoRecord(int fd) {
    struct stat st {};
    if (Files().Status(fd, st) != 0) return false;
    if (static_cast<uint64_t>(st.st_size) > kRecordLimit) return true;
    const auto bytes = ReadOpen(fd, kRecordLimit);
    if (!bytes) return false;
    const auto record = DecodeRecord(*bytes);
    return !record || record->files.empty();
}

std::string NewSaveId() {
    std::random_device random;  // the system's own random bytes
    std::string id;
    while (id.size() < kIdDigits) id += "0123456789abcdef"[random() % 16];
    return id;
}

std::string StatePathForMessages() {
    const std::string path = StatePath(ActingFor().user);
    return path.empty() ? "~/.local/state/kq314" : path;
}

std::variant<Folder, FileProblem> ReachState(bool make) {
    const ActingUser acting = ActingFor();
    const std::string path = StatePath(acting.user);
    if (path.empty())
        return FileProblem{FileProblem::Kind::Missing, "~/.local/state/kq314",
                           UserName(acting.user) + " has no home folder to keep it in"};
    auto reached = make ? Made(path) : ReachFolder(path);
    if (auto* problem = std::get_if<FileProblem>(&reached)) {
        // A path through a file, as one through nothing, names no folder.
        if (problem->reason == ProblemOf(path, ENOTDIR).reason) problem->kind = FileProblem::Kind::Missing;
        return reached;
    }
    struct stat st {};
    if (!std::get<Folder>(reached)->Status(st)) return ProblemOf(path, errno);
    if (st.st_uid != acting.user || (st.st_mode & 077) != 0)
        return FileProblem{FileProblem::Kind::Missing, path,
                           "This folder is not " + UserName(acting.user) + "'s alone, so no record of his saves is kept in it"};
    return reached;
}

void RecordedSave::Begin(const std::variant<Folder, FileProblem>& state, const Folder& folder) {
    begun_ = true;
    if (const auto* problem = std::get_if<FileProblem>(&state)) {
        unkept_ = *problem;
        return;
    }
    FileSystem& fs = Files();
    const std::string id = NewSaveId();
    const Place place{std::get<Folder>(state), RecordName(id)};
    folder_ = folder->path();
    std::string text(kHead);
    text += Line("S", {id, folder_, IdentityText(IdentityOf(folder))});
    text += "W";
    AppendWriter(text, ThisWriter());
    text += "\n";
    int fd = fs.OpenAt(place.At(), place.name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        unkept_ = ProblemOf(place.Path(), errno);
        return;
    }
    // Held while the save runs, so that another copy of the program takes it
    // for a save under way; a folder without locks leaves that to the
    // record's writer. Another copy that found it empty before it was held
    // took it for a dead save's and removed it.
    struct stat st {};
    int error = fs.TryLock(fd) == 0 || IsNoLockError(errno) ? 0 : errno;
    if (!error && (fs.Status(fd, st) != 0 || st.st_nlink == 0)) error = ENOENT;
    if (!error) error = WriteAll(fd, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (error) {
        fs.UnlinkAt(place.At(), place.name);
        CloseLock(fd);
        unkept_ = ProblemOf(place.Path(), error);
        return;
    }
    place_ = place;
    lock_ = fd;
}

bool RecordedSave::Append(const std::string& text, bool sync) {
    if (!Kept()) return true;
    return WriteAll(lock_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}) == 0 &&
           (!sync || Files().Sync(lock_) == 0);
}

std::size_t RecordedSave::Staged(const Place& target, const Place& temp, int fd, bool& written) {
    const std::size_t index = staged_++;
    if (!Kept()) return written = true, index;
    const std::string file = fsys::path(target.Path()).lexically_relative(folder_).string();
    const Identity made = IdentityOfOpen(fd);
    written = !made.unknown && Append(Line("T", {file, temp.name, IdentityText(made)}), false);
    return index;
}

void RecordedSave::Wrote(std::size_t index, const Fingerprint& bytes) {
    Append(Line("D", {std::to_string(index), bytes.Text()}), false);
}

bool RecordedSave::Replacing(std::span<const std::pair<std::size_t, RecordedFile>> files) {
    std::string text;
    for (const auto& [index, f] : files)
        text += Line("F", {std::to_string(index), f.hadOld ? "1" : "0", f.backup,
                           IdentityText(f.hadOld ? f.oldFile : Identity{}), f.old ? f.old->Text() : "-",
                           f.fresh ? f.fresh->Text() : "-", IdentityText(f.markerFile)});
    return Append(text + std::string(kEnd), true) && (!place_ || SyncFolder(place_->folder) == 0);
}

bool RecordedSave::Copying(std::size_t index, const Place& copy, int fd) {
    if (!Kept()) return true;
    const Identity made = IdentityOfOpen(fd);
    return !made.unknown && Append(Line("K", {std::to_string(index), copy.name, IdentityText(made)}), false);
}

bool RecordedSave::Commit() { return Append(std::string(kCommitted), true); }

void RecordedSave::End() {
    if (place_) RemoveRecord(*place_);
    Leave();
}

void RecordedSave::Leave() {
    place_.reset();
    CloseLock(lock_);
    begun_ = false;
    staged_ = 0;
}

RecordsSeen RecordsUnderWay() {
    RecordsSeen seen;
    const auto state = ReachState(false);
    if (const auto* problem = std::get_if<FileProblem>(&state)) {
        if (problem->kind != FileProblem::Kind::Missing) seen.unread = *problem;
        return seen;
    }
    const Folder& folder = std::get<Folder>(state);
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return seen.unread = ProblemOf(folder->path(), errno), seen;
    const uid_t user = ActingFor().user;
    for (const std::string& name : names) {
        if (!name.ends_with(kSuffix) || !IsHexId(std::string_view(name).substr(0, name.size() - kSuffix.size())))
            continue;
        TraceFile file = OpenTrace({folder, name});
        // One of his that cannot be read now (a disk error) may be whole: it
        // stays for a later look, and what it says is unknown.
        if (const int error = Unopened(file, {folder, name}); error && !seen.unread)
            seen.unread = ProblemOf(Place{folder, name}.Path(), error);
        if (file.fd < 0 || file.st.st_uid != user) {
            file.Close();
            continue;
        }
        FoundRecord record{{folder, name}, {}, std::nullopt};
        // One too long for a record is none.
        if (static_cast<uint64_t>(file.st.st_size) <= kRecordLimit) {
            auto bytes = ReadOpen(file.fd, kRecordLimit);
            if (!bytes) {
                if (!seen.unread) seen.unread = ProblemOf(record.place.Path(), errno ? errno : EIO);
                file.Close();
                continue;
            }
            record.bytes = std::move(*bytes);
        }
        file.Close();
        record.record = DecodeRecord(record.bytes);
        // A record names the save it belongs to.
        if (record.record && RecordName(record.record->id) != name) record.record.reset();
        seen.records.push_back(std::move(record));
    }
    return seen;
}

bool RemoveRecord(const Place& place) { return Files().UnlinkAt(place.At(), place.name) == 0 || errno == ENOENT; }

void NoteUnkeptState(const FileProblem& why) {
    if (!TheNotice().said) TheNotice().pending = why;
}

std::optional<FileProblem> TakeUnkeptStateNotice() {
    Notice& notice = TheNotice();
    if (!notice.pending || notice.said) return std::nullopt;
    notice.said = true;
    return std::exchange(notice.pending, std::nullopt);
}

void ForgetSaveState() { TheNotice() = {}; }

}  // namespace platform::traces
