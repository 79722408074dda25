#include "platform/save/SaveWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/save/SaveTraces.h"

namespace platform::traces {

namespace {

const Writer* installed = nullptr;
const Writer* self = nullptr;

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// What the system says of itself in one of its own short files (its ids,
// its table of processes). Read straight from the system, not through the
// file layer: they are none of the program's files, and a test that counts
// or fails the program's steps must not meet them.
std::optional<std::string> SystemText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (ssize_t n; text.size() < 4 * sizeof buffer && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::string FileText(const std::string& path) { return Trimmed(SystemText(path).value_or("")); }

// When process `pid` started, from the system's table of processes;
// nothing when there is no such process or it cannot be read.
std::optional<unsigned long long> StartOf(long pid) {
    const auto read = SystemText("/proc/" + std::to_string(pid) + "/stat");
    if (!read) return std::nullopt;
    // "pid (name) state ppid ...": the name may hold anything, so the fields
    // are counted from its closing parenthesis; the start is the 22nd field.
    const std::string& text = *read;
    std::size_t at = text.rfind(')');
    if (at == std::string::npos) return std::nullopt;
    for (int field = 2; field < 22; ++field) {
        at = text.find(' ', at + 1);
        if (at == std::string::npos) return std::nullopt;
    }
    unsigned long long started = 0;
    const char* first = text.data() + at + 1;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), started);
    if (ec != std::errc() || end == first) return std::nullopt;
    return started;
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string ProcessSpace() {
    char link[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : "";
}

Writer RealWriter() {
    // A forked copy is another process: looked up again.
    static long known = 0;
    static Writer me;
    const long pid = ::getpid();
    if (known == pid) return me;
    me = {HostName(),     FileText("/etc/machine-id"), FileText("/proc/sys/kernel/random/boot_id"),
          ProcessSpace(), pid,                         StartOf(pid).value_or(0)};
    known = pid;
    return me;
}

// A host name as the system gives one; anything else is not quoted.
bool IsHostName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

bool Shared(const std::string& a, const std::string& b) { return !a.empty() && a == b; }

// A boot is one machine's. Between boots either of its ids may change (a
// host name given by the network, a machine id made at every boot), hardly
// both at once; two machines of one name that share a folder without locks
// cannot be told apart anyway.
bool SameMachine(const Writer& a, const Writer& b) {
    // The name every machine has until it is given one names none of them.
    const bool named = a.host != "localhost" && !a.host.starts_with("localhost.");
    return Shared(a.boot, b.boot) || Shared(a.machine, b.machine) || (named && Shared(a.host, b.host));
}

}  // namespace

Writer ThisProcess() { return self ? *self : RealWriter(); }

const Writer* SetThisProcess(const Writer* process) { return std::exchange(self, process); }

Writer ThisWriter() { return installed ? *installed : ThisProcess(); }

const Writer* SetThisWriter(const Writer* writer) { return std::exchange(installed, writer); }

WriterState StateOf(const Writer& writer) {
    const Writer me = ThisProcess();
    // A boot that one side cannot read may be this one, whose processes the
    // writer's may be: nothing says the writer has ended.
    if (writer.boot.empty() || me.boot.empty()) return WriterState::Unknown;
    if (writer.boot != me.boot) return SameMachine(writer, me) ? WriterState::Gone : WriterState::Unknown;
    // Another process id space of the same boot (another container) has
    // processes of its own under the same ids.
    // An id no process can have is no record this program wrote.
    if (writer.processes.empty() || writer.processes != me.processes || writer.pid <= 0 ||
        writer.pid > std::numeric_limits<pid_t>::max())
        return WriterState::Unknown;
    if (::kill(static_cast<pid_t>(writer.pid), 0) != 0 && errno == ESRCH) return WriterState::Gone;
    // A process with the id runs; it is the writer unless it started at
    // another time (the id was given again). One that cannot be looked
    // into may be it.
    const auto started = StartOf(writer.pid);
    return started && *started != writer.started ? WriterState::Gone : WriterState::Running;
}

bool OnThisMachine(const Writer& writer) { return SameMachine(writer, ThisProcess()); }

std::string MachineOf(const Writer& writer) {
    if (OnThisMachine(writer)) return "this machine";
    return IsHostName(writer.host) ? "the machine " + writer.host : "another machine";
}

std::string Described(const Writer& writer) {
    return "process " + std::to_string(writer.pid) + " on " + MachineOf(writer);
}

void AppendWriter(std::string& text, const Writer& writer) {
    for (const std::string* field : {&writer.host, &writer.machine, &writer.boot, &writer.processes})
        AppendField(text, field->empty() ? "-" : *field);
    AppendField(text, std::to_string(writer.pid));
    AppendField(text, std::to_string(writer.started));
}

std::optional<Writer> TakeWriter(std::string_view& text) {
    Writer writer;
    for (std::string* field : {&writer.host, &writer.machine, &writer.boot, &writer.processes}) {
        const auto taken = TakeField(text);
        if (!taken) return std::nullopt;
        *field = *taken == "-" ? "" : std::string(*taken);
    }
    if (!IsHostName(writer.host)) writer.host.clear();
    for (const auto number : {0, 1}) {
        const auto taken = TakeField(text);
        if (!taken) return std::nullopt;
        const char* end = taken->data() + taken->size();
        const auto [p, ec] = number == 0 ? std::from_chars(taken->data(), end, writer.pid)
                                         : std::from_chars(taken->data(), end, writer.started);
        if (ec != std::errc() || p != end) return std::nullopt;
    }
    return writer;
}

}  // namespace platform::traces
