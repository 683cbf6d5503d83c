// Comfort sections of the comfort base file Kmfrtbas.DAT: the markers, the
// positioning of a section writer after the section before its own, the
// comfort zone of a case (from DAT4.DAT) and the case headline (DAT1.DAT).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/seqfile.h"

namespace zc {

inline constexpr const char* kComfortBaseFileName = "Kmfrtbas.DAT";
// The comfort zone of a case that marks none.
inline constexpr int kNoComfortZone = -2;
// Number of one-digit columns of the surface-temperature flags record.
inline constexpr int kComfortFlagColumns = 20;

// The marker of a section: "C***" NAME "-S" (START) or "-E".
std::string komfortMarker(std::string_view section, bool start);

// Positions FILE after the record that equals MARKER (records compared as
// their first 10 characters, blank-padded) and NSKIP further records,
// searching from the start of the file. Throws FatalError naming the file
// when the marker is missing or fewer than NSKIP records follow it.
void komfortPosition(SeqTextFile& file, const std::string& marker, int nskip);
// The same on records read into IN, the file named by IN's name.
void komfortPosition(RecordReader& in, const std::string& marker, int nskip);
// Whether RECORD is MARKER as komfortPosition compares them.
bool komfortIsMarker(std::string_view record, const std::string& marker);

// Cuts the comfort base file FILE after the end marker of SECTION ("ZKF"):
// the sections that follow go, as the writer of the next section drops them.
// A file without that marker is removed whole, a missing one stays missing.
// Throws std::runtime_error naming the file when it cannot be read, written
// or removed.
void komfortCutAfter(const std::filesystem::path& file, std::string_view section);

// Opens the comfort base file of the case (open-or-create) and positions it
// as komfortPosition does. A section writer then writes its section; writing
// makes the written record the file's last, so anything after it is dropped.
std::unique_ptr<SeqTextFile> XJ_KOMFORT_POS(const ChainRun& run, const std::string& marker,
                                            int nskip);

// The comfort zone from the records of DAT4.DAT: record 1 (first value),
// records 2 to 7, record 8 (two integers; |second| value records follow and
// are skipped), then the flags record read as 20 one-digit columns: the
// position of the first flag above 0, or kNoComfortZone. Throws FormatError
// naming the record on a short file or a bad field.
int komfortZoneFromDat4(RecordReader& in);

// The comfort zone of the case from its DAT4.DAT. Throws FatalError naming
// the file when it is missing (it is never created here) or cannot be read.
int XJ_KOMFORT_DAT4(const ChainRun& run);

// The headline of the case: the first record of DAT1.DAT, blank-padded or cut
// to 80 characters. Throws FatalError when the file is missing or empty.
std::string XJ_KOMFORT_DAT1(const ChainRun& run);

}  // namespace zc
