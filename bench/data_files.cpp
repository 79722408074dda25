// A full configuration (758 channels) packed into the bytes of its .dat and
// .fre files and unpacked from them in memory, the part of a save or a load
// that does not wait for the disk; and opened from and saved to disk as the
// user does it, File > Open and File > Save of a set in a folder of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CountingPrompts.h"
#include "core/ChannelRecord.h"
#include "core/DataFiles.h"
#include "core/Defaults.h"
#include "core/SharedState.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"

namespace {

void FullConfiguration() {
    ResetSharedState();
    platform::SetProgramFolder("/nonexistent/bench");
    InitRadioData();
    CurData.CHCount = 0;
    for (int16_t no = 1; no <= kMaxChannels; ++no) AddDefaultFreData(no, "145.5000", 0, 0);
}

void BM_PackDataFiles(benchmark::State& state) {
    FullConfiguration();
    for (auto _ : state) {
        auto dat = PackDatFile(CurData);
        auto fre = PackFreFile(std::span<const UFreData>(UFreList).first(kMaxChannels));
        benchmark::DoNotOptimize(dat.data());
        benchmark::DoNotOptimize(fre.data());
    }
}
BENCHMARK(BM_PackDataFiles)->Unit(benchmark::kMicrosecond);

void BM_UnpackDataFiles(benchmark::State& state) {
    FullConfiguration();
    const auto dat = PackDatFile(CurData);
    const auto fre = PackFreFile(std::span<const UFreData>(UFreList).first(kMaxChannels));
    for (auto _ : state) {
        auto record = UnpackDatFile(dat, DatLayout::V200, OldData);
        auto channels = UnpackFreFile(fre, record->CHCount);
        benchmark::DoNotOptimize(record->CHCount);
        benchmark::DoNotOptimize(channels->data());
    }
}
BENCHMARK(BM_UnpackDataFiles)->Unit(benchmark::kMicrosecond);

// A folder of the run's own under the system's temporary folder ($TMPDIR,
// else /tmp), removed with everything in it when the run ends: the set the
// disk benchmarks open and save, and every trace a save leaves beside it,
// stay in there.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const auto temp = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::string pattern = (temp / "kq314-bench-data-files-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = std::move(pattern);
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !path_.empty(); }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// A load or a save that fails says so in a message box, which a run must not
// meet: the benchmark is skipped with the text of the first that came.
bool Prompted(benchmark::State& state, const CountingPrompts& prompts) {
    if (prompts.count == 0) return false;
    const std::string why = "a message box came: " + prompts.last;
    state.SkipWithError(why.c_str());
    return true;
}

// The full configuration as the set the program has open: saved into
// `folder` (File > Save As), then opened from there (File > Open). Its data
// file's path, or nothing and the benchmark skipped.
std::optional<std::string> OpenFullConfigurationIn(const ScratchFolder& folder, benchmark::State& state,
                                                   const CountingPrompts& prompts) {
    if (!folder.made()) {
        state.SkipWithError("no temporary folder could be made");
        return std::nullopt;
    }
    const std::string path = folder.File("full.dat");
    FullConfiguration();
    ForgetOpenSet();
    DataFileName = path;
    if (WriteDatFile(SaveTarget::ChosenName) && ReadDatFile(path) && CurData.CHCount == kMaxChannels) return path;
    if (!Prompted(state, prompts)) state.SkipWithError("the full configuration was not opened");
    return std::nullopt;
}

void BM_LoadSetFromDisk(benchmark::State& state) {
    const ScratchFolder folder;
    CountingPrompts prompts;
    const platform::ScopedPromptService answering(prompts);
    const auto path = OpenFullConfigurationIn(folder, state, prompts);
    if (!path) return;
    for (auto _ : state) {
        const bool loaded = ReadDatFile(*path);
        if (Prompted(state, prompts)) break;
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadSetFromDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveSetToDisk(benchmark::State& state) {
    const ScratchFolder folder;
    CountingPrompts prompts;
    const platform::ScopedPromptService answering(prompts);
    if (!OpenFullConfigurationIn(folder, state, prompts)) return;
    UFreData& edited = UFreList[0];
    for (auto _ : state) {
        // Each save writes an edit the user made since the last.
        state.PauseTiming();
        edited.ScanSkip = edited.ScanSkip == 0 ? 1 : 0;
        state.ResumeTiming();
        const bool saved = WriteDatFile();
        if (Prompted(state, prompts)) break;
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(BM_SaveSetToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
