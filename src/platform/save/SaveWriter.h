#pragma once
// Which program makes a save (as its record and markers name it): the
// machine, the boot it was in and the process. Where the file system keeps
// no locks, this is what tells a save under way from one that died: a
// process of this machine can be looked up, and a boot that is over ended
// every process it ran. A process of another machine, or of another process
// id space, cannot be looked up.
// For the file layer's own use.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Seam.h"

namespace platform::traces {

struct Writer {
    std::string host;       // how a message names the machine
    std::string machine;    // the machine's lasting id; empty when it has none
    std::string boot;       // the id of the boot the machine was in
    std::string processes;  // the process id space (a container has one of its own)
    long pid = 0;
    unsigned long long started = 0;  // when the process started, in its boot's clock ticks
    bool operator==(const Writer&) const = default;
};

// This process as it reads itself (an id it cannot read is empty), which a
// record or marker is weighed against; or what a test installed in its place.
Writer ThisProcess();
// Installs what this process reads of itself (nullptr: what the system says
// again); returns the previous one.
const Writer* SetThisProcess(const Writer* process);
using ScopedThisProcess = Scoped<&SetThisProcess>;

// The writer a save records: this process, or the one a test installed.
Writer ThisWriter();
// Installs the writer a save records (nullptr: this process again); returns
// the previous one.
const Writer* SetThisWriter(const Writer* writer);

enum class WriterState {
    Gone,     // the process has ended: a boot of this machine that is over, or no such process in this one
    Running,  // a process of this machine's boot with that id and start runs
    Unknown,  // another machine, a boot one side cannot read, or a process this one cannot look up
};
WriterState StateOf(const Writer& writer);

// Whether the writer ran on this machine, in this boot or an earlier one: a
// boot of this machine comes back under the same lasting id or the same
// host name, though a name given by the network or an id made at every boot
// may change.
bool OnThisMachine(const Writer& writer);
// "process 1234 on this machine", "process 1234 on the machine vm2".
std::string Described(const Writer& writer);
// The host as a message names it: this machine's own, or "the machine
// vm2".
std::string MachineOf(const Writer& writer);

// The writer as fields of a record or marker (platform/save/SaveTraces.h,
// AppendField), and back; nothing when the fields are no writer.
void AppendWriter(std::string& text, const Writer& writer);
std::optional<Writer> TakeWriter(std::string_view& text);

}  // namespace platform::traces
