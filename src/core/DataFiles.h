#pragma once
// Data files: a configuration is a .dat file (the configuration record)
// with a companion .fre file (the normal channels, 89 bytes each) and, in
// factory mode, a .ted file (the test data). A companion's path is the data
// file's path with its extension replaced (a name without one gets the
// companion's appended), so companions always stand in the same folder.
// Where no file has that name, the one file of the folder whose name differs
// from it only in case is the companion (a set written on Windows: CLUB.DAT,
// CLUB.FRE), for loads and saves alike; two such files refuse the set. In a
// folder that ignores case (a FAT stick) every name of the set, the data
// file's own too, is the spelling the folder holds, which a save keeps. A
// load or a save reaches the data file once and decides, reaches and reads
// or writes each companion in the folder it reached, so a folder swapped on
// the path meanwhile never gives it a companion of another folder.
//
// Loads read every file into temporaries first and change nothing unless all
// of them were read; saves put the whole set in place or none of it, even
// when the program is killed half-way (the next load or save into the folder
// finishes what was cut short). Every failure shows "file error." with a
// second line naming the file and the reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/RadioRecord.h"
#include "core/RecordPacking.h"

// File New: the default configuration (with the default data file), then
// the main window redraws.
void NewDataFile();

// Which set a save writes. Either way a save goes only over the files of
// the user the program acts for: a set holding another user's file is
// refused, naming it, and Save As to another name writes his own copy. The
// set the program has open (File > Save) is saved over only while it holds
// what its load read, or its last save wrote: the program remembers, at
// each name of the set, the bytes read, the owner, group, permissions and
// access control list of the file there (or that none stood there), and of
// the folder it stands in, and where anything else stands now (a file
// written over or replaced, whoever's, none where there was one, other
// permissions, another folder) the save is refused before anything is
// written, naming what changed; the data stays in the program for Save As.
// A name the user chose (Save As) is written over where it holds his own
// file, as its dialog asked.
enum class SaveTarget { OpenSet, ChosenName };

// Saves the working copy to DataFileName. On success the saved copy equals
// the working copy, IsNewFile is 0, the title is redrawn and the files
// written are the set the program has open; on failure "file error." is
// shown and nothing of that changes.
bool WriteDatFile(SaveTarget target = SaveTarget::OpenSet);
// Forgets the set the program has open: part of the state reset.
void ForgetOpenSet();

// Loads DataFileName (the name the caller set).
bool ReadDatFile();
// Loads `path`; DataFileName becomes `path` only when the load succeeds,
// and the files it read the set the program has open. A refused file shows
// its message and leaves the working copy, the saved copy, DataFileName and
// the set open as they were.
bool ReadDatFile(const std::string& path);

// The default data file of RadioModel and PCBand from the Init folder beside
// the program, falling back to the first band plan's file of the program's
// own model; the last step of NewRadioData.
void LoadInitFile();

// Turns a record read in an older layout (over the saved copy, so the
// members that layout lacks keep the saved copy's values) into the current
// record: version "V200", and for "V100" the default hyper rows 7..12. Any
// other version text changes nothing.
void ConvertFileVersion(std::string_view version, RadioData& record);

// The companion files of a data file, one for each of `count` channels.
// WriteFreFile writes entries 0..count-1 of OldUFreList; ReadFreFile fills
// them only when the file holds all `count` records.
bool WriteFreFile(const std::string& datPath, int16_t count);
bool ReadFreFile(const std::string& datPath, int16_t count);

// `datPath` with its extension replaced by `extension` ("fre", "ted"), or
// with it appended when the name has none; nothing for a path that names
// no file.
std::optional<std::string> CompanionPath(std::string_view datPath, std::string_view extension);
// The name a Save As stores under: ".dat" appended unless it ends with it
// (in any case), so that the companions get names of their own.
std::string WithDatExtension(std::string_view path);

// The files' bytes, in memory.
std::vector<uint8_t> PackDatFile(const RadioData& record);
std::vector<uint8_t> PackFreFile(std::span<const UFreData> channels);
// The record of a .dat file in `layout`, read over `base` (which supplies
// what an older layout lacks); nothing when the bytes are too few or the
// channel count lies outside 0..758.
std::optional<RadioData> UnpackDatFile(std::span<const uint8_t> bytes, DatLayout layout,
                                       const RadioData& base);
// The first `count` channels of a .fre file; nothing when it holds fewer.
std::optional<std::vector<UFreData>> UnpackFreFile(std::span<const uint8_t> bytes, int16_t count);
