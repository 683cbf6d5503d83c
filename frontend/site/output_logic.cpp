/*
 * Keeps the output choices of a case in one OutputForm between the reading and the writing of
 * OUTPUT.INP. load counts the zones, fills the form from the file and clears the changed flag; the
 * setters alter the form and raise the flag for an edit; ok writes the lines in the field order
 * that load reads. storedOutputType takes the type straight from the file and does not touch an
 * editor's form.
 */
#include "frontend/site/output_logic.h"

#include <cmath>

#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/shell/editor_support.h"
#include "platform/text.h"

namespace zomar::site {

namespace {

constexpr const char* kTitle = "Output Specification";

// The zones of the current case: 0 after the message when there is none.
int caseZones(const AppState& state, Prompter& prompter) {
    ElementSides sides;
    ReadElementSides(state.CurCaseDir, sides);
    VolumeList volumes;
    BuildVolumeList(volumes, sides);
    if (volumes.count == 0)
        prompter.message("MESSAGE", "There are no volumes", Buttons::Ok, Icon::Warning);
    return volumes.count;
}

int typeOfLine(const std::string& line) {
    // A number outside 0 to 2 counts as no choice: a line starting with 7 gives -1, one starting
    // with 2 gives 2.
    const int type = LeadingInteger(platform::trimBlanks(line));
    return type >= 0 && type <= 2 ? type : -1;
}

// A file flag of lines 2 and 3: -1 followed by a blank, or 0 between two blanks.
std::string fileFlag(bool on) {
    return SignedNumberText(on ? -1 : 0) + " ";
}

}  // namespace

OutputFrames outputFrames(const OutputForm& f) {
    const bool hourly = f.outputType == 2;
    // The values stand in the member order of OutputFrames. Type 2 with the zone load file on and
    // the surface file off gives true, true, false; types 0 and 1 give three times false whatever
    // the flags hold.
    return {hourly, hourly && f.zoneLoadFile, hourly && f.surfaceFile};
}

std::vector<std::string> outputInpLines(const OutputForm& f) {
    std::vector<std::string> lines{std::to_string(f.outputType), fileFlag(f.zoneLoadFile),
                                   fileFlag(f.surfaceFile)};
    for (int z = 1; z <= f.zoneCount; ++z) {
        // Zone 2 with only heating chosen and the comfort button set becomes 2, 0, -1, 0, 0, 0, 0,
        // -1, with kTabText after each. load takes the quantities from fields 1 to 6 and the
        // comfort flag from field 7.
        std::string line = std::to_string(z) + kTabText;
        for (bool on : f.quantity[z]) line += std::string(on ? "-1" : "0") + kTabText;
        line += std::string(f.comfortZone == z ? "-1" : "0") + kTabText;
        lines.push_back(line);
    }
    return lines;
}

int storedOutputType(const AppState& state, Prompter& prompter) {
    if (caseZones(state, prompter) == 0) return -1;
    OutputHeader header;
    OutputFlags flags;
    const ReadOutcome read = ReadOutputSpec(state.CurCaseDir, header, flags);
    if (read == ReadOutcome::Missing || read == ReadOutcome::Unreadable) return -1;
    return typeOfLine(header[1]);
}

bool OutputEditor::load() {
    form_ = OutputForm{};
    form_.zoneCount = caseZones(state_, prompter_);
    if (form_.zoneCount == 0) return false;
    OutputHeader header;
    OutputFlags flags;
    read_ = ReadOutputSpec(state_.CurCaseDir, header, flags);
    if (!shell::acceptReadResult(prompter_, read_, kTitle)) return false;
    const ReadOutcome outcome = read_;
    // A missing file leaves the defaults of the form, so the type is -1 and ok refuses to save
    // until one is chosen.
    if (outcome != ReadOutcome::Missing) {
        form_.outputType = typeOfLine(header[1]);
        form_.zoneLoadFile = LeadingNumber(header[2]) != 0;
        form_.surfaceFile = LeadingNumber(header[3]) != 0;
        for (int z = 1; z <= form_.zoneCount; ++z) {
            for (int q = 0; q < kOutputQuantities; ++q)
                form_.quantity[z][q] = std::fabs(LeadingNumber(flags[z][q + 1])) != 0;
            // If several zones carry the flag the last one wins: flags on zones 2 and 5 leave 5.
            if (LeadingNumber(flags[z][7]) != 0) form_.comfortZone = z;
        }
    }
    changed_ = false;
    return true;
}

void OutputEditor::chooseOutputType(int type) {
    form_.outputType = type;
    if (type == 2) form_.zoneLoadFile = form_.surfaceFile = true;
    changed_ = true;
}

void OutputEditor::setZoneLoadFile(bool on) {
    form_.zoneLoadFile = on;
    changed_ = true;
}

void OutputEditor::setSurfaceFile(bool on) {
    form_.surfaceFile = on;
    changed_ = true;
}

void OutputEditor::setQuantity(int zone, int quantity, bool on) {
    if (zone < 1 || zone > form_.zoneCount || quantity < 0 || quantity >= kOutputQuantities) return;
    form_.quantity[zone][quantity] = on;
    changed_ = true;
}

void OutputEditor::chooseComfortZone(int zone) {
    if (zone < 1 || zone > form_.zoneCount) return;
    // The comfort zone is saved in OUTPUT.INP like the other choices, so a
    // new one is an edit that Cancel asks about.
    if (form_.comfortZone != zone) changed_ = true;
    form_.comfortZone = zone;
    shell::markCurrentCase(prompter_, state_, {true, true, true, true, true, true});
}

bool OutputEditor::ok() {
    // The file's first line is the output type every reader takes.
    if (form_.outputType < 0) {
        prompter_.message("Message", "Choose an output type before saving ", Buttons::Ok,
                          Icon::Warning);
        return false;
    }
    if (!shell::confirmDroppingSkipped(prompter_, read_, kTitle)) return false;
    if (!shell::writeCaseFile(prompter_, state_.CurCaseDir, kOutputFile, outputInpLines(form_),
                              kTitle))
        return false;
    // The file now holds just what the form holds, so a second OK has nothing skipped to ask
    // about. A failed write returns before this and leaves changed_ as it was.
    read_ = ReadResult{};
    shell::markCurrentCase(prompter_, state_, {false, false, false, false, false, true});
    changed_ = false;
    return true;
}

bool OutputEditor::cancel() {
    return shell::cancelEditor(prompter_, changed_, "Output", [&] { return ok(); });
}

}  // namespace zomar::site
