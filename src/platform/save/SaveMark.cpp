#include "platform/save/SaveMark.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/OpenFolder.h"
#include "platform/save/Ownership.h"

// The key is read and written straight through the system, not through the
// file layer: it is none of a set's files, and a test that counts or fails
// a save's steps must not meet it. Only the walk to its folder is the file
// layer's, so a link on the way is followed only where the walk may.
namespace platform::traces {

namespace {

using Key = std::array<uint8_t, 32>;

struct KeyState {
    uid_t user = static_cast<uid_t>(-1);
    std::string folder;
    std::optional<Key> key;
    std::optional<FileProblem> problem;
    bool said = false;
};

KeyState& State() {
    static KeyState state;
    return state;
}

// The user's state folder of this program: $XDG_STATE_HOME where it is an
// absolute path (a relative one counts for nothing), else under his home;
// "" where he has none.
std::string KeyFolder(uid_t user) {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/kq314";
    std::string name, home;
    gid_t group = 0;
    if (!UserEntry(user, name, group, &home) || home.empty() || home.front() != '/') return "";
    return (home == "/" ? "" : home) + "/.local/state/kq314";
}

// `path` reached, each folder that leads to it made where it is missing:
// private, and the user's (under sudo made his, so his own runs use it).
std::variant<Folder, FileProblem> MadeFolder(const std::string& path, const ActingUser& acting) {
    auto reached = ReachFolder(path);
    const auto* missing = std::get_if<FileProblem>(&reached);
    const std::size_t slash = path.rfind('/');
    if (!missing || missing->kind != FileProblem::Kind::Missing || slash == std::string::npos) return reached;
    auto up = MadeFolder(slash == 0 ? "/" : path.substr(0, slash), acting);
    if (auto* refused = std::get_if<FileProblem>(&up)) return *refused;
    const int parent = std::get<Folder>(up)->fd();
    const std::string name = path.substr(slash + 1);
    const bool made = ::mkdirat(parent, name.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return ProblemOf(path, errno);
    if (made) {
        // Whatever the umask took away, it is his to use, and his alone.
        const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int error = fd < 0 ? errno : ::fchmod(fd, 0700) == 0 ? 0 : errno;
        if (!error && ::geteuid() != acting.user && ::fchown(fd, acting.user, acting.group) != 0) error = errno;
        if (fd >= 0) ::close(fd);
        if (error) return ProblemOf(path, error);
    }
    return ReachFolder(path);
}

bool Private(const struct stat& st, uid_t user) { return st.st_uid == user && (st.st_mode & 077) == 0; }

// Reads the key in `folder`: 0, ENOENT where there is none, else why not
// in `problem`.
int ReadKey(const Folder& folder, uid_t user, Key& key, std::optional<FileProblem>& problem) {
    const std::string path = Place{folder, "key"}.Path();
    const int fd = ::openat(folder->fd(), "key", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) problem = {FileProblem::Kind::Failed, path, "This key is a symbolic link, so it marks nothing"};
        else if (error != ENOENT) problem = ProblemOf(path, error);
        return error == ENOENT ? ENOENT : EINVAL;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !Private(st, user))
        problem = {FileProblem::Kind::Failed, path, "This key is not " + UserName(user) + "'s alone, so it marks nothing"};
    else if (st.st_size != static_cast<off_t>(key.size()) || ::read(fd, key.data(), key.size()) != st.st_size)
        problem = {FileProblem::Kind::Failed, path, "This key is damaged: it does not hold 32 bytes"};
    ::close(fd);
    return problem ? EINVAL : 0;
}

// Makes the key in `folder`: written whole and private under a name of its
// own, then given the key's name by a link that replaces nothing, so a kill
// never leaves half a key, and two copies of the program that make one at
// once end with the same. 0, or the system's error.
int MakeKey(const Folder& folder, const ActingUser& acting) {
    Key key{};
    for (std::size_t got = 0; got < key.size();) {
        const ssize_t n = ::getrandom(key.data() + got, key.size() - got, 0);
        if (n <= 0 && errno != EINTR) return errno;
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    const int at = folder->fd();
    const std::string temp = ".key-" + std::to_string(::getpid());
    ::unlinkat(at, temp.c_str(), 0);  // a kill's leftover of this process id
    const int fd = ::openat(at, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    if (!error && ::geteuid() != acting.user && ::fchown(fd, acting.user, acting.group) != 0) error = errno;
    if (!error && ::write(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) error = errno ? errno : EIO;
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (!error && ::linkat(at, temp.c_str(), at, "key", 0) != 0 && errno != EEXIST &&
        ::renameat2(at, temp.c_str(), at, "key", RENAME_NOREPLACE) != 0 && errno != EEXIST)
        error = errno;
    ::unlinkat(at, temp.c_str(), 0);
    if (!error) ::fsync(at);
    return error;
}

// The user's key: read once a run, made first where `need` says so.
const std::optional<Key>& UsersKey(KeyNeed need) {
    const ActingUser acting = ActingFor();
    const std::string path = KeyFolder(acting.user);
    KeyState& state = State();
    if (state.user != acting.user || state.folder != path) state = {acting.user, path, {}, {}, false};
    if (state.key || (state.problem && need == KeyNeed::Existing)) return state.key;
    state.problem.reset();
    if (path.empty()) {
        state.problem = {FileProblem::Kind::Failed, "~/.local/state/kq314",
                         UserName(acting.user) + " has no home folder to keep it in"};
        return state.key;
    }
    auto reached = need == KeyNeed::Made ? MadeFolder(path, acting) : ReachFolder(path);
    if (auto* refused = std::get_if<FileProblem>(&reached)) {
        if (need == KeyNeed::Made || refused->kind != FileProblem::Kind::Missing) state.problem = *refused;
        return state.key;
    }
    const Folder& folder = std::get<Folder>(reached);
    struct stat st {};
    if (::fstat(folder->fd(), &st) != 0 || !Private(st, acting.user)) {
        state.problem = {FileProblem::Kind::Failed, path,
                         "This folder is not " + UserName(acting.user) + "'s alone, so no key is kept in it"};
        return state.key;
    }
    Key key{};
    int read = ReadKey(folder, acting.user, key, state.problem);
    if (read == ENOENT && need == KeyNeed::Made) {
        if (const int error = MakeKey(folder, acting)) state.problem = ProblemOf(Place{folder, "key"}.Path(), error);
        else read = ReadKey(folder, acting.user, key, state.problem);
    }
    if (read == 0) state.key = key;
    return state.key;
}

QByteArray Bytes(const void* data, std::size_t size) {
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
}

std::string MarkUnder(const Key& key, std::string_view text) {
    return QMessageAuthenticationCode::hash(Bytes(text.data(), text.size()), Bytes(key.data(), key.size()),
                                            QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

}  // namespace

std::string MarkOf(std::string_view text, KeyNeed need) {
    const auto& key = UsersKey(need);
    return key ? MarkUnder(*key, text) : "";
}

bool CarriesMark(std::string_view text, std::string_view mark) {
    const auto& key = UsersKey(KeyNeed::Existing);
    const std::string expected = key ? MarkUnder(*key, text) : "";
    if (expected.empty() || mark.size() != expected.size()) return false;
    // Every digit is compared, so the time taken tells nothing of a forgery.
    unsigned differ = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        differ |= static_cast<unsigned char>(expected[i]) ^ static_cast<unsigned char>(mark[i]);
    return differ == 0;
}

void ReadyKey() { UsersKey(KeyNeed::Made); }

std::optional<FileProblem> KeyProblem() {
    UsersKey(KeyNeed::Existing);
    return State().problem;
}

std::optional<FileProblem> TakeUnkeptKeyNotice() {
    KeyState& state = State();
    if (!state.problem || state.said) return std::nullopt;
    state.said = true;
    return state.problem;
}

void ForgetMarkKey() { State() = {}; }

}  // namespace platform::traces
