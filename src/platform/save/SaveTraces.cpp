#include "platform/save/SaveTraces.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"

namespace platform::traces {

namespace {

namespace fsys = std::filesystem;

constexpr std::string_view kPrefix = ".kq-";
// The process id in a name only keeps the names of two processes apart;
// whether a trace is still in use is its lock's to say.
constexpr std::array<std::pair<Kind, std::string_view>, 4> kSuffixes{{
    {Kind::Temp, "tmp"},
    {Kind::Backup, "bak"},
    {Kind::Journal, "jnl"},
    {Kind::Committed, "jok"},
}};
// A marker: ".kq-m" and 16 hexadecimal digits of its file's name's hash.
constexpr std::string_view kMarkerPrefix = ".kq-m";
constexpr std::string_view kMarkerSuffix = ".mrk";
constexpr std::size_t kMarkerDigits = 16;
// The mark an earlier version put in a trace's name: as many hexadecimal
// digits.
constexpr std::size_t kNameMarkDigits = 16;

std::string_view SuffixOf(Kind kind) {
    for (const auto& [k, suffix] : kSuffixes)
        if (k == kind) return suffix;
    return {};
}

bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The kind of a trace's name ".kq-<pid>-<n>[-<mark>].<suffix>" (an earlier
// version's carried the mark).
std::optional<Kind> ParseName(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view suffix = name.substr(dot + 1);
    const auto kind = std::find_if(kSuffixes.begin(), kSuffixes.end(), [&](const auto& k) { return k.second == suffix; });
    if (kind == kSuffixes.end()) return std::nullopt;
    std::string_view stem = name.substr(0, dot);
    // Two numbers, then perhaps the mark.
    std::size_t at = 0;
    for (int number = 0; number < 2; ++number) {
        const std::size_t start = at;
        while (at < stem.size() && stem[at] >= '0' && stem[at] <= '9') ++at;
        if (at == start) return std::nullopt;
        if (number == 0) {
            if (at == stem.size() || stem[at] != '-') return std::nullopt;
            ++at;
        }
    }
    stem.remove_prefix(at);
    if (!stem.empty() && (stem.size() != kNameMarkDigits + 1 || stem[0] != '-' || !IsHex(stem.substr(1))))
        return std::nullopt;
    return kind->first;
}

// A write past the file-size limit must fail like any other write, not end
// the program.
void IgnoreFileSizeSignal() {
    static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
    (void)ignored;
}

// A new file in `folder`, created and locked; its name, or nothing with
// `error` set. A process that does not take the folder's lock may see the
// file between its creation and its lock and take it for a dead save's:
// then its lock is held by that recovery, or its name is gone, and another
// name is tried.
std::optional<Place> CreateLocked(const Folder& folder, mode_t mode, int& fd, int& error) {
    FileSystem& fs = Files();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Place name = NewName(folder, Kind::Temp);
        fd = fs.OpenAt(name.At(), name.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = errno;
            return std::nullopt;
        }
        struct stat st {};
        const int locked = fs.TryLock(fd) == 0 ? 0 : errno;
        // Without locks on this file system the file goes unlocked; a
        // recovery cannot lock it either, and so leaves it alone.
        if (locked != 0 && locked != EWOULDBLOCK) return name;
        if (locked == 0 && fs.Status(fd, st) == 0 && st.st_nlink > 0) return name;
        CloseLock(fd);
    }
    error = EEXIST;
    return std::nullopt;
}

// Appends what the open file `source` holds past its first `skip` bytes
// to `fd`, however long the file is, and adds it to `fingerprint`. The
// bytes skipped are not read: a save reads the file it replaces once.
std::optional<FileProblem> CopyRest(int source, std::size_t skip, int fd, const std::string& name,
                                    Fingerprint& fingerprint) {
    if (::lseek(source, static_cast<off_t>(skip), SEEK_SET) < 0) return ProblemOf(name, errno);
    std::optional<FileProblem> problem;
    const int error = ReadOpenBlocks(source, [&](std::span<const uint8_t> block) {
        AddToFingerprint(fingerprint, block);
        if (const int e = WriteAll(fd, block)) problem = ProblemOf(name, e);
        return !problem;
    });
    if (error && !problem) problem = ProblemOf(name, error);
    return problem;
}

// Whether a change of permissions, lists or attributes failed because the
// file system keeps none (a FAT stick refuses a change of mode, a file
// system without lists or attributes says it has none), not because a step
// went wrong: only then may the new file go without them.
bool KeepsNone(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EPERM || error == ENODATA;
}

std::string MarkerName(const std::string& name) {
    const Fingerprint f = FingerprintOfBytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
    char hex[kMarkerDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.hash));
    return std::string(kMarkerPrefix) + hex + std::string(kMarkerSuffix);
}

// What a folder does with a file made there for its owner only: whether it
// then shows that nobody else may use it and that it is this process's
// (`owners`), and whether a second name can be made for it (`links`).
struct FolderWays {
    bool owners = true, links = true;
};
FolderWays WaysOf(const Folder& folder, bool askLinks) {
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    FileSystem& fs = Files();
    // Under sudo the probe is the user's, made only where he may make one.
    const AsTheUser ids;
    int fd = -1, error = 0;
    // Made as a temporary trace is, so one a kill leaves behind is a stray
    // of this user's that later loads remove.
    const auto probe = CreateLocked(folder, kOwnerOnly, fd, error);
    FolderWays ways;
    if (!probe) return ways;
    // Taken, ignored or refused, the change is judged by what the file shows.
    fs.ChangeMode(fd, kOwnerOnly);
    struct stat st {};
    ways.owners = fs.Status(fd, st) != 0 || ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0 && st.st_uid == ::geteuid());
    if (askLinks) {
        const Place second = NewName(folder, Kind::Temp);
        if (fs.LinkAt(probe->At(), probe->name, second.At(), second.name) == 0) fs.UnlinkAt(second.At(), second.name);
        else ways.links = !IsNoHardLinkError(errno);
    }
    fs.UnlinkAt(probe->At(), probe->name);
    CloseLock(fd);
    return ways;
}

// What an entry of mode `mode` is when it is no regular file; empty for one.
std::string OddKind(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

// FNV-1a: quick, and more than enough to tell a file's versions apart.
constexpr Fingerprint kEmpty{0, 14695981039346656037ull};

}  // namespace

Place NewName(const Folder& folder, Kind kind) {
    static unsigned long counter = 0;
    for (;;) {
        const std::string base =
            std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".";
        if (std::none_of(kSuffixes.begin(), kSuffixes.end(),
                         [&](const auto& k) { return LookAt({folder, base + std::string(k.second)}) == 0; }))
            return {folder, base + std::string(SuffixOf(kind))};
    }
}

std::optional<Kind> KindOf(std::string_view name) {
    if (name.size() == kMarkerPrefix.size() + kMarkerDigits + kMarkerSuffix.size() &&
        name.starts_with(kMarkerPrefix) && name.ends_with(kMarkerSuffix) &&
        IsHex(name.substr(kMarkerPrefix.size(), kMarkerDigits)))
        return Kind::Marker;
    return ParseName(name);
}

std::string Renamed(const std::string& journal, Kind kind) {
    const std::size_t dot = journal.rfind('.');
    return journal.substr(0, dot + 1) + std::string(SuffixOf(kind));
}

Place MarkerOf(const Place& target) { return target.Beside(MarkerName(target.name)); }

std::string MarkerOf(const std::string& target) { return FolderOf(target) + "/" + MarkerName(NameOf(target)); }

Identity IdentityOf(const struct stat& st) { return {false, st.st_dev, st.st_ino}; }

Identity IdentityOfOpen(int fd) {
    struct stat st {};
    if (Files().Status(fd, st) != 0) return {};
    Identity identity = IdentityOf(st);
    struct timespec born {};
    if (Files().BirthTime(fd, born) == 0) identity.born = born.tv_sec * 1000000000LL + born.tv_nsec;
    return identity;
}

bool SameFile(const Identity& recorded, const Identity& now) {
    return !recorded.unknown && !now.unknown && recorded.device == now.device && recorded.inode == now.inode &&
           (recorded.born < 0 || now.born < 0 || recorded.born == now.born);
}

std::string IdentityText(const Identity& identity) {
    if (identity.unknown) return "-";
    const std::string text = std::to_string(identity.device) + ":" + std::to_string(identity.inode);
    return identity.born < 0 ? text : text + ":" + std::to_string(identity.born);
}

std::optional<Identity> ParseIdentity(std::string_view text) {
    unsigned long long device = 0, inode = 0;
    long long born = -1;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, device);
    if (ec != std::errc() || p == end || *p != ':') return std::nullopt;
    const auto [q, ec2] = std::from_chars(p + 1, end, inode);
    if (ec2 != std::errc() || q == p + 1) return std::nullopt;
    if (q != end) {
        const auto [r, ec3] = std::from_chars(q + 1, end, born);
        if (*q != ':' || ec3 != std::errc() || r != end || r == q + 1 || born < 0) return std::nullopt;
    }
    return Identity{false, static_cast<dev_t>(device), static_cast<ino_t>(inode), born};
}

Identity IdentityOf(const Folder& folder) {
    struct stat st {};
    if (!folder || !folder->Status(st)) return {};
    return IdentityOf(st);
}

std::string FolderOf(const std::string& path) {
    const fsys::path parent = fsys::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string NameOf(const std::string& path) { return fsys::path(path).filename().string(); }

int LookAt(const Place& place, struct stat* st) {
    struct stat seen {};
    if (Files().StatusAt(place.At(), place.name, st ? *st : seen) == 0) return 0;
    return errno == ENOTDIR ? ENOENT : errno;
}

void CloseLock(int& fd) {
    if (fd >= 0) Files().Close(fd);
    fd = -1;
}

bool IsNoHardLinkError(int error) {
    return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP ||
           error == ENOSYS;
}

bool IsNoLockError(int error) {
    return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

bool KeepsOwners(const Folder& folder) { return WaysOf(folder, false).owners; }

bool KnownByName(const Folder& folder) {
    const FolderWays ways = WaysOf(folder, true);
    return !ways.owners || !ways.links;
}

bool UsersOwn(const struct stat& st, const Folder& folder) {
    return st.st_uid == ActingFor().user || !KeepsOwners(folder);
}

void TraceFile::Close() { CloseLock(fd); }

std::string OddFileAt(const Place& place) {
    struct stat st {};
    return Files().StatusAt(place.At(), place.name, st) == 0 ? OddKind(st.st_mode) : "";
}

TraceFile OpenTrace(const Place& place) {
    FileSystem& fs = Files();
    TraceFile t;
    // Looked at before it is opened, so that no device is ever opened and no
    // link followed; what was opened is checked again, in case the name
    // changed hands meanwhile.
    struct stat named {};
    t.error = LookAt(place, &named);
    if (t.error) return t;
    t.odd = OddKind(named.st_mode);
    if (!t.odd.empty()) return t;
    t.folder = place.folder;
    t.fd = fs.OpenAt(place.At(), place.name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0);
    if (t.fd < 0) {
        t.error = errno == ELOOP ? ENOENT : errno;
        return t;
    }
    const int looked = fs.Status(t.fd, t.st) == 0 ? 0 : errno;
    if (looked || !S_ISREG(t.st.st_mode) || t.st.st_dev != named.st_dev || t.st.st_ino != named.st_ino) {
        t.Close();
        t.error = looked ? looked : ENOENT;
    }
    return t;
}

TraceFile LockIfAbandoned(const Place& place, NoLocks noLocks) {
    FileSystem& fs = Files();
    TraceFile t = OpenTrace(place);
    if (t.fd < 0) return t;
    struct stat st {};
    if (fs.TryLock(t.fd) != 0 && !(noLocks == NoLocks::Take && IsNoLockError(errno))) {
        t.error = errno;
    } else if (fs.Status(t.fd, st) != 0) {
        t.error = errno;
    } else if (st.st_nlink == 0) {
        t.error = ENOENT;  // removed by whoever held it
    } else {
        return t;
    }
    t.Close();
    return t;
}

int Unopened(const TraceFile& trace, const Place& place) {
    if (trace.fd >= 0 || !trace.odd.empty() || trace.error == ENOENT) return 0;
    struct stat st {};
    const int looked = LookAt(place, &st);
    if (looked) return looked == ENOENT ? 0 : looked;
    return UsersOwn(st, place.folder) ? trace.error : 0;
}

int LeftAt(const TraceFile& trace, const Place& place) {
    struct stat named {};
    if (trace.fd < 0) return ENOENT;
    if (const int looked = LookAt(place, &named)) return looked;
    return named.st_dev == trace.st.st_dev && named.st_ino == trace.st.st_ino ? 0 : ENOENT;
}

int ReadOpenBlocks(int fd, const std::function<bool(std::span<const uint8_t>)>& use) {
    std::vector<uint8_t> block(64 * 1024);
    for (;;) {
        const ssize_t n = Files().Read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!use(std::span<const uint8_t>(block).first(static_cast<std::size_t>(n)))) return 0;
    }
}

std::optional<std::vector<uint8_t>> ReadOpen(int fd, std::size_t limit) {
    struct stat st {};
    if (Files().Status(fd, st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    const int error = ReadOpenBlocks(fd, [&](std::span<const uint8_t> block) {
        bytes.insert(bytes.end(), block.begin(), block.end());
        return bytes.size() <= limit;
    });
    if (error || bytes.size() > limit) return std::nullopt;
    return bytes;
}

std::optional<Place> WriteLocked(const Folder& folder, const Contents& contents, int& fd, const std::string& name,
                                 std::optional<FileProblem>& problem) {
    IgnoreFileSizeSignal();
    FileSystem& fs = Files();
    int error = 0;
    // Born readable by its owner alone when it is to have the old file's
    // permissions, so a private file's new contents are never readable by
    // others, not even for a moment, nor by the group of whoever saves it.
    const mode_t born = contents.mode ? (*contents.mode & 0700) : 0666;
    const auto temp = CreateLocked(folder, born, fd, error);
    if (!temp) {
        problem = ProblemOf(name, error);
        return std::nullopt;
    }
    const auto failed = [&](int e) {
        if (e != 0 && !problem) problem = ProblemOf(name, e);
        return problem.has_value();
    };
    if (contents.made && !contents.made(*temp, fd)) failed(EIO);
    // Before its permissions, which a change of group may clear.
    if (contents.group && !problem) failed(KeepGroup(fd, *contents.group));
    Fingerprint written = FingerprintOfBytes(contents.data);
    if (!problem) failed(WriteAll(fd, contents.data));
    if (!problem && contents.restOf >= 0) problem = CopyRest(contents.restOf, contents.data.size(), fd, name, written);
    // The permissions are copied where the file system keeps them; one that
    // has none (FAT, some network and user-space file systems) refuses, which
    // is no reason to refuse the save. An access control list comes with
    // them, and the extended attributes that go with a file's contents.
    const auto kept = [&](int result) { return result == 0 || KeepsNone(errno) ? 0 : errno; };
    if (!problem && contents.like >= 0) {
        failed(kept(fs.CopyPermissions(contents.like, fd)));
        if (!problem && contents.attributes) failed(kept(fs.CopyAttributes(contents.like, fd)));
    }
    if (!problem && contents.mode) failed(kept(fs.ChangeMode(fd, *contents.mode)));
    if (!problem && fs.Sync(fd) != 0) problem = ProblemOf(name, errno);
    if (!problem) {
        if (contents.fingerprint) *contents.fingerprint = written;
        return temp;
    }
    fs.UnlinkAt(temp->At(), temp->name);
    CloseLock(fd);
    return std::nullopt;
}

int WriteAll(int fd, std::span<const uint8_t> data) {
    FileSystem& fs = Files();
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = fs.Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void AppendField(std::string& text, std::string_view field) {
    text += " " + std::to_string(field.size()) + ":" + std::string(field);
}

std::optional<std::string_view> TakeField(std::string_view& t) {
    if (t.substr(0, 1) != " ") return std::nullopt;
    t.remove_prefix(1);
    std::size_t len = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), len);
    if (ec != std::errc() || p == t.data() + t.size() || *p != ':') return std::nullopt;
    t.remove_prefix(static_cast<std::size_t>(p - t.data()) + 1);
    if (len > t.size() || len == 0) return std::nullopt;
    const std::string_view field = t.substr(0, len);
    if (field.find('\0') != std::string_view::npos) return std::nullopt;
    t.remove_prefix(len);
    return field;
}

bool TakeTag(std::string_view& t, std::string_view tag) {
    if (!t.starts_with(tag)) return false;
    t.remove_prefix(tag.size());
    return true;
}

int SyncFolder(const Folder& folder) {
    FileSystem& fs = Files();
    if (!folder) return 0;
    const int fd = fs.OpenAt(folder->fd(), ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK, 0);
    const int error = fd < 0 ? errno : fs.Sync(fd) == 0 ? 0 : errno;
    if (fd >= 0) fs.Close(fd);
    const bool unsyncable = error == EACCES || error == EPERM || error == EINVAL || KeepsNone(error);
    return unsyncable ? 0 : error;
}

std::optional<FileProblem> KeepOld(const Place& target, const Place& backup, const std::string& name,
                                   const std::function<bool(const Place&, int)>& made) {
    FileSystem& fs = Files();
    if (fs.LinkAt(target.At(), target.name, backup.At(), backup.name) == 0) return std::nullopt;
    if (!IsNoHardLinkError(errno)) return ProblemOf(name, errno);
    TraceFile old = OpenTrace(target);
    if (old.fd < 0) return ProblemOf(name, old.odd.empty() ? old.error : EINVAL);
    const Contents copied{{}, old.fd, old.st.st_mode & 07777, old.st.st_gid, old.fd, true, nullptr, made};
    int lock = -1;
    std::optional<FileProblem> problem;
    const auto copy = WriteLocked(backup.folder, copied, lock, name, problem);
    old.Close();
    if (!copy) return problem;
    // Exclusively: whatever stands at the backup's name already is not this
    // save's to replace.
    if (fs.RenameAt(copy->At(), copy->name, backup.At(), backup.name, RENAME_NOREPLACE) != 0 &&
        (errno == EEXIST || fs.RenameAt(copy->At(), copy->name, backup.At(), backup.name) != 0)) {
        problem = ProblemOf(name, errno);
        fs.UnlinkAt(copy->At(), copy->name);
    }
    CloseLock(lock);
    return problem;
}

std::string Fingerprint::Text() const {
    char hex[17];
    auto [end, ec] = std::to_chars(hex, hex + 16, hash, 16);
    (void)ec;
    return std::to_string(size) + "-" + std::string(hex, end);
}

std::optional<Fingerprint> Fingerprint::Parse(std::string_view text) {
    Fingerprint f;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, f.size);
    if (ec != std::errc() || p == end || *p != '-') return std::nullopt;
    auto [q, ec2] = std::from_chars(p + 1, end, f.hash, 16);
    if (ec2 != std::errc() || q != end || q == p + 1) return std::nullopt;
    return f;
}

void AddToFingerprint(Fingerprint& f, std::span<const uint8_t> block) {
    f.size += block.size();
    for (uint8_t b : block) f.hash = (f.hash ^ b) * 1099511628211ull;
}

Fingerprint FingerprintOfBytes(std::span<const uint8_t> bytes) {
    Fingerprint f = kEmpty;
    AddToFingerprint(f, bytes);
    return f;
}

std::optional<Fingerprint> FingerprintOfOpen(int fd, uint64_t limit) {
    // A byte past the limit tells a longer file.
    const uint64_t head = limit == UINT64_MAX ? limit : limit + 1;
    Fingerprint f = kEmpty;
    const int error = ReadOpenBlocks(fd, [&](std::span<const uint8_t> block) {
        AddToFingerprint(f, block.first(static_cast<std::size_t>(std::min<uint64_t>(block.size(), head - f.size))));
        return f.size < head;
    });
    if (error || f.size > limit) return std::nullopt;
    return f;
}

bool Holds(int fd, const struct stat& st, const Fingerprint& fingerprint) {
    return st.st_size >= 0 && static_cast<uint64_t>(st.st_size) == fingerprint.size &&
           FingerprintOfOpen(fd, fingerprint.size) == fingerprint;
}

}  // namespace platform::traces
