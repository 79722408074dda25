#include "platform/save/SaveRecord.h"

#include <cerrno>
#include <cstdlib>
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

// A record: its head, then its id, its journal's folder, which folder that
// was, its journal's name and the journal itself, each a field (so any name
// and any journal fits), on one line; then, once its save was committed,
// the commit line. A save's record is written whole before anything it
// records happens, and the commit line appended in one write.
constexpr std::string_view kHead = "KQRECORD 1\n";
constexpr std::string_view kCommitted = "C\n";
constexpr std::string_view kSuffix = ".save";
constexpr std::size_t kIdDigits = 32;
// A record holds a journal and four names at most.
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
    return text.size() == kIdDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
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

}  // namespace

std::vector<uint8_t> EncodeRecord(const SaveRecord& record) {
    std::string text(kHead);
    AppendField(text, record.id);
    AppendField(text, record.folder);
    AppendField(text, IdentityText(record.folderIdentity));
    AppendField(text, record.journal);
    AppendField(text, std::string_view(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size()));
    text += "\n";
    if (record.committed) text += kCommitted;
    return {text.begin(), text.end()};
}

std::optional<SaveRecord> DecodeRecord(std::span<const uint8_t> bytes) {
    std::string_view t(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!t.starts_with(kHead)) return std::nullopt;
    t.remove_prefix(kHead.size());
    std::array<std::string_view, 5> fields;
    for (std::string_view& field : fields) {
        const auto taken = TakeField(t);
        if (!taken) return std::nullopt;
        field = *taken;
    }
    const auto identity = fields[2] == "-" ? std::optional<Identity>(Identity{}) : ParseIdentity(fields[2]);
    if (!IsHexId(fields[0]) || !fields[1].starts_with('/') || !identity || !KindOf(fields[3]) ||
        fields[3].find('/') != std::string_view::npos || !t.starts_with('\n'))
        return std::nullopt;
    t.remove_prefix(1);
    if (!t.empty() && t != kCommitted) return std::nullopt;
    return SaveRecord{std::string(fields[0]), std::string(fields[1]), *identity, std::string(fields[3]),
                      std::vector<uint8_t>(fields[4].begin(), fields[4].end()), !t.empty()};
}

std::optional<SaveRecord> ReadRecord(int fd) {
    const auto bytes = ReadOpen(fd, kRecordLimit);
    return bytes ? DecodeRecord(*bytes) : std::nullopt;
}

std::string NewSaveId() {
    std::random_device random;  // the system's own random bytes
    std::string id;
    while (id.size() < kIdDigits) id += "0123456789abcdef"[random() % 16];
    return id;
}

std::variant<Folder, FileProblem> ReachState(bool make) {
    const ActingUser acting = ActingFor();
    const std::string path = StatePath(acting.user);
    if (path.empty())
        return FileProblem{FileProblem::Kind::Failed, "~/.local/state/kq314",
                           UserName(acting.user) + " has no home folder to keep it in"};
    auto reached = make ? Made(path) : ReachFolder(path);
    if (std::holds_alternative<FileProblem>(reached)) return reached;
    struct stat st {};
    if (!std::get<Folder>(reached)->Status(st) || st.st_uid != acting.user || (st.st_mode & 077) != 0)
        return FileProblem{FileProblem::Kind::Failed, path,
                           "This folder is not " + UserName(acting.user) + "'s alone, so no record of his saves is kept in it"};
    return reached;
}

void RecordedSave::Begin(const std::variant<Folder, FileProblem>& state, const SaveRecord& record) {
    const auto unkept = [](FileProblem problem) {
        if (!TheNotice().said) TheNotice().pending = std::move(problem);
    };
    if (const auto* problem = std::get_if<FileProblem>(&state)) return unkept(*problem);
    FileSystem& fs = Files();
    const Place place{std::get<Folder>(state), RecordName(record.id)};
    const std::vector<uint8_t> bytes = EncodeRecord(record);
    int fd = fs.OpenAt(place.At(), place.name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return unkept(ProblemOf(place.Path(), errno));
    // Held while the save runs, so that another copy of the program takes it
    // for a save under way; a folder without locks leaves that to the
    // journal's record of its writer. Another copy that found it empty
    // before it was held took it for a dead save's and removed it.
    struct stat st {};
    int error = fs.TryLock(fd) == 0 || IsNoLockError(errno) ? 0 : errno;
    if (!error && (fs.Status(fd, st) != 0 || st.st_nlink == 0)) error = ENOENT;
    if (!error) error = WriteAll(fd, bytes);
    if (!error && fs.Sync(fd) != 0) error = errno;
    if (error) {
        fs.UnlinkAt(place.At(), place.name);
        CloseLock(fd);
        return unkept(ProblemOf(place.Path(), error));
    }
    SyncFolder(place.folder);
    place_ = place;
    lock_ = fd;
}

bool RecordedSave::Commit() {
    if (!Kept()) return true;
    const std::vector<uint8_t> line(kCommitted.begin(), kCommitted.end());
    return WriteAll(lock_, line) == 0 && Files().Sync(lock_) == 0;
}

void RecordedSave::End() {
    if (place_) RemoveRecord(*place_);
    Leave();
}

void RecordedSave::Leave() {
    place_.reset();
    CloseLock(lock_);
}

std::vector<FoundRecord> RecordsUnderWay() {
    std::vector<FoundRecord> found;
    const auto state = ReachState(false);
    if (!std::holds_alternative<Folder>(state)) return found;
    const Folder& folder = std::get<Folder>(state);
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return found;
    const uid_t user = ActingFor().user;
    for (const std::string& name : names) {
        if (!name.ends_with(kSuffix) || !IsHexId(std::string_view(name).substr(0, name.size() - kSuffix.size())))
            continue;
        TraceFile file = OpenTrace({folder, name});
        if (file.fd < 0 || file.st.st_uid != user) {
            file.Close();
            continue;
        }
        FoundRecord record{{folder, name}, ReadRecord(file.fd)};
        file.Close();
        // A record names the save it belongs to.
        if (record.record && RecordName(record.record->id) != name) record.record.reset();
        found.push_back(std::move(record));
    }
    return found;
}

void RemoveRecord(const Place& place) { Files().UnlinkAt(place.At(), place.name); }

std::optional<FileProblem> TakeUnkeptStateNotice() {
    Notice& notice = TheNotice();
    if (!notice.pending || notice.said) return std::nullopt;
    notice.said = true;
    return std::exchange(notice.pending, std::nullopt);
}

void ForgetSaveState() { TheNotice() = {}; }

}  // namespace platform::traces
