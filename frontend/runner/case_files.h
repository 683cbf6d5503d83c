// The four prepared files of a case, written from the case model (the
// model's own tables, as ReadCaseModel fills them) as text lines; the caller
// joins them with CR LF. The model holds every value as the text of its
// input file; the writers turn it into the fixed columns and free-form
// records that the calculation programs read, with the model's number
// helpers (FormatNumField, SignedNumberText).
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/model/case_model.h"

namespace zomar::runner {

constexpr int kMaxMaterialNumber = 200;
// The built-in air space of the wall-response program: it needs no density
// or specific heat.
constexpr int kAirSpaceMaterial = 7;

// Input that cannot give a prepared file the programs read correctly.
class CaseDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::vector<std::string> geometryLines(const zomar::CaseModel& model);  // DAT1.DAT
std::vector<std::string> wallLines(const zomar::CaseModel& model);      // DAT2.DAT
std::vector<std::string> siteLines(const zomar::CaseModel& model);      // DAT3.DAT
// DAT4.DAT; ACCURACYLEVEL is "2" or "4" (its first character is written).
std::vector<std::string> thermalLoadLines(const zomar::CaseModel& model,
                                          const std::string& accuracyLevel);
// The operation-schedule section of DAT4.DAT.
std::vector<std::string> scheduleSectionLines(const zomar::CaseModel& model);
// What the section writes for an empty value of the hourly columns 1..8
// (index 0 for column 1); an empty opening between two zones is "0".
inline constexpr std::array<const char*, 8> kHourDefaults{"1E+20", "-1E+20", "1E+20", "1E+20",
                                                          "0",     "0",      "0",     "0"};

// Whether an element has a window with a curtain, in its main part or in
// its hole: DAT3.DAT then holds the curtain schedule.
bool hasCurtainedWindow(const zomar::CaseModel& model);
// The row of MOVEINS.LIB that the curtain key KEY of an element names: the
// curtain of that number, or in a library without numbers the KEY-th; 0
// when there is none.
int curtainRow(const zomar::CaseModel& model, int key);

}  // namespace zomar::runner
