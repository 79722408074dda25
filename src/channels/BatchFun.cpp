/*
 * Keeps the batch editor's flags in BatchFun.ini beside the program. LoadBatchFun fills
 * BatchFunFlag from the file's first 21 bytes, or sets the defaults and writes them when the file
 * is missing. SaveBatchFun writes the flags back.
 */
#include "channels/BatchFun.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/SettingsFileProblems.h"
#include "core/SharedState.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace {
std::string BatchFunPath() { return platform::BesideProgram("BatchFun.ini"); }
constexpr std::string_view kBatchFunStored = "The batch editor's choices";
}  // namespace

void DefaultBatchFun() {
    std::fill(BatchFunFlag.begin(), BatchFunFlag.end(), uint8_t{1});
    BatchFunFlag[20] = 0;
}

int16_t IsBatchFunOn(uint8_t flag) { return flag != 0 ? 1 : 0; }

void LoadBatchFun() {
    const platform::FileBytes data = platform::ReadFileHead(BatchFunPath(), kBatchFunCount);
    // Only a missing file gets the defaults; any other read problem leaves the flags as they were.
    if (!data.ok() && data.problem->kind == platform::FileProblem::Kind::Missing) {
        DefaultBatchFun();
        SaveBatchFun();
        return;
    }
    GatherUnwritten(kBatchFunStored, BatchFunPath());  // the batch editor writes it
    if (!data.ok()) return;  // unreadable: the flags keep what they hold
    // A short file supplies what it holds; the missing flags stay 0.
    std::copy(data.bytes.begin(), data.bytes.end(), BatchFunFlag.begin());
    // Flag 20 ends up 0 after a load even when the file's byte 20 is set.
    BatchFunFlag[20] = 0;
}

bool SaveBatchFun() {
    const auto path = BatchFunPath();
    return SettingsStored(kBatchFunStored, path,
                          platform::WriteFileHead(path, std::span<const uint8_t>(BatchFunFlag).first(kBatchFunCount)));
}
