#pragma once
// What the version before the one that keeps a record of each save under way
// in the user's own state folder left in a folder when its save of the set
// {a.fre, a.ted, a.dat} (SavedSet.h) from 'o' to 'n' was killed after each
// step, with hard links and without (tests/platform/data/
// EarlierVersionSaves.txt, which says how it was made), and the key it
// marked them under: an upgrade finds such folders as that version left
// them, and that version can no longer be run to make them. A fixture that
// does not read as its format says throws, naming the line, so every test
// that uses it fails rather than pass over states it never saw.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FolderContents.h"

struct EarlierVersionSave {
    std::vector<int> killedAfter;  // every step a kill after which left just this
    bool hardLinks = true;         // false: on a file system that refused them
    // Every name the folder held with its bytes, second names too, so a
    // state compares with Contents() of a folder as it stands.
    FolderContents contents;
    std::map<std::string, mode_t> modes;
    // A name that was a second name of another's file (a marker made by a
    // hard link to its temporary file): laid down as a copy, it would be a
    // file of its own, which that version never left.
    std::map<std::string, std::string> secondNames;
};

struct EarlierVersionFixture {
    std::string key;  // the 32 bytes its traces are marked under
    std::vector<EarlierVersionSave> saves;
};

namespace earlier_version_saves {

// Reads the fixture's text line by line; a file's bytes are taken by count,
// whatever they hold.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    std::vector<std::string_view> Words() {
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) Fail("the last line has no newline: the fixture is cut short");
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++line_;
        if (line.empty() || line.front() == '#') return {};
        std::vector<std::string_view> words;
        for (std::size_t from = 0;;) {
            const std::size_t space = line.find(' ', from);
            words.push_back(line.substr(from, space - from));
            if (space == std::string_view::npos) break;
            from = space + 1;
        }
        if (std::any_of(words.begin(), words.end(), [](std::string_view w) { return w.empty(); }))
            Fail("two spaces, or a space at either end");
        return words;
    }
    std::string Bytes(std::size_t count) {
        if (text_.size() - at_ < count + 1 || text_[at_ + count] != '\n')
            Fail("a file's bytes are not " + std::to_string(count) + " followed by a newline");
        std::string bytes(text_.substr(at_, count));
        at_ += count + 1;
        line_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        return bytes;
    }
    template <typename Number>
    Number Parsed(std::string_view word, int base, const char* what) {
        Number n{};
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n, base);
        if (word.empty() || ec != std::errc() || end != word.data() + word.size())
            Fail(std::string("no ") + what + ": " + std::string(word));
        return n;
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("EarlierVersionSaves.txt, line " + std::to_string(line_) + ": " + why);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

// A name the folder could hold: laid down, no other would escape it.
inline bool FolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

constexpr const char* kEntry = "an entry is \"file <name> <byte count> <mode>\" or \"link <name> <earlier name>\"";

inline EarlierVersionSave ParseState(Reader& in, const std::vector<std::string_view>& head,
                                     std::set<std::pair<bool, int>>& stepsSeen) {
    EarlierVersionSave save;
    if (head.size() != 3 || (head[2] != "links" && head[2] != "nolinks"))
        in.Fail("a state is \"state <step>[,<step>...] links|nolinks\"");
    save.hardLinks = head[2] == "links";
    for (std::string_view steps = head[1];;) {
        const std::size_t comma = steps.find(',');
        const int step = in.Parsed<int>(steps.substr(0, comma), 10, "step");
        // A step twice would be two different folders said to be the
        // same kill.
        if (step < 1 || !stepsSeen.insert({save.hardLinks, step}).second)
            in.Fail("step " + std::to_string(step) + " again, or below 1");
        save.killedAfter.push_back(step);
        if (comma == std::string_view::npos) break;
        steps.remove_prefix(comma + 1);
    }
    for (;;) {
        if (in.AtEnd()) in.Fail("a state without its end");
        const auto words = in.Words();
        if (words.empty()) in.Fail("a comment or an empty line within a state");
        if (words[0] == "end" && words.size() == 1) return save;
        if (words.size() < 3 || !FolderName(words[1])) in.Fail(kEntry);
        const std::string name(words[1]);
        if (save.contents.contains(name)) in.Fail(name + " twice in one state");
        if (words[0] == "file" && words.size() == 4) {
            const auto count = in.Parsed<std::size_t>(words[2], 10, "byte count");
            const auto mode = in.Parsed<mode_t>(words[3], 8, "mode");
            if (mode > 07777) in.Fail("no mode: " + std::string(words[3]));
            save.contents[name] = in.Bytes(count);
            save.modes[name] = mode;
        } else if (words[0] == "link" && words.size() == 3) {
            std::string first(words[2]);
            if (const auto second = save.secondNames.find(first); second != save.secondNames.end())
                first = second->second;
            if (!save.contents.contains(first))
                in.Fail(name + " is a second name of " + first + ", which is not above it");
            save.contents[name] = save.contents.at(first);
            save.modes[name] = save.modes.at(first);
            save.secondNames[name] = first;
        } else {
            in.Fail(kEntry);
        }
    }
}

}  // namespace earlier_version_saves

inline EarlierVersionFixture ParseEarlierVersionSaves(std::string_view text) {
    earlier_version_saves::Reader in(text);
    EarlierVersionFixture fixture;
    std::set<std::pair<bool, int>> stepsSeen;
    bool keyed = false;
    while (!in.AtEnd()) {
        const auto words = in.Words();
        if (words.empty()) continue;
        if (words[0] == "state") {
            fixture.saves.push_back(earlier_version_saves::ParseState(in, words, stepsSeen));
        } else if (words[0] == "key" && words.size() == 2 && words[1].size() == 64 && !keyed) {
            for (std::size_t i = 0; i < words[1].size(); i += 2)
                fixture.key += static_cast<char>(in.Parsed<unsigned>(words[1].substr(i, 2), 16, "key"));
            keyed = true;
        } else {
            in.Fail("neither a state nor the one key of 64 hexadecimal digits: " + std::string(words[0]));
        }
    }
    if (!keyed) in.Fail("no key");
    if (fixture.saves.empty()) in.Fail("no state");
    return fixture;
}

// Read once a run.
inline const EarlierVersionFixture& EarlierVersionSavesFixture() {
    static const EarlierVersionFixture fixture = [] {
        const std::string path = KQ_SOURCE_DIR "/tests/platform/data/EarlierVersionSaves.txt";
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + path);
        std::ostringstream text;
        text << file.rdbuf();
        return ParseEarlierVersionSaves(text.str());
    }();
    return fixture;
}
inline const std::vector<EarlierVersionSave>& EarlierVersionSaves() { return EarlierVersionSavesFixture().saves; }

// Empties `folder` and puts there what the state holds, with the modes that
// version left (whatever the umask) and its second names as hard links.
inline void LayDown(const EarlierVersionSave& save, const std::string& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    for (const auto& [name, bytes] : save.contents) {
        if (save.secondNames.contains(name)) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
        const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                             ::fchmod(fd, save.modes.at(name)) == 0;
        const int error = errno;
        ::close(fd);
        ASSERT_TRUE(written) << path << ": " << std::strerror(error);
    }
    for (const auto& [name, first] : save.secondNames)
        ASSERT_EQ(::link((folder + "/" + first).c_str(), (folder + "/" + name).c_str()), 0)
            << folder << "/" << name << ": " << std::strerror(errno);
}

// Puts the key that version marked the fixture's traces under where it kept
// it, in the state folder `stateHome` (as ScopedStateHome gives): an upgrade
// finds the user's key there beside his folders. A key the program has read
// already in this run is not read again until it forgets it.
inline void LayDownEarlierVersionKey(const std::string& stateHome) {
    const std::string folder = stateHome + "/kq314", path = folder + "/key";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0) << folder << ": " << std::strerror(errno);
    const std::string& key = EarlierVersionSavesFixture().key;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
    const bool written =
        ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    const int error = errno;
    ::close(fd);
    ASSERT_TRUE(written) << path << ": " << std::strerror(error);
}
