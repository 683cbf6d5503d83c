// How the post-processing programs report errors: data errors collected on a
// text window during the start-up, and the fatal error that shows a message
// box and ends the program with a non-zero exit.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prompt.h"

namespace post {

// Where a program's text lines go (a text window and standard error).
class TextOutput {
  public:
    virtual ~TextOutput() = default;
    virtual void writeLine(
        const std::string& message) = 0;  // a message (platform::systemTextToUtf8)
};

// Thrown to end the program with CODE; the layer catches it at every callback
// and at the program's main, so library code never calls exit.
class ProgramExit : public std::runtime_error {
  public:
    explicit ProgramExit(int code, const std::string& why = "program ended")
        : std::runtime_error(why), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

inline constexpr const char* kErrorExitTitle = "Error Exit";

// The error reporting of one program run.
class ErrorReport {
  public:
    ErrorReport(TextOutput& log, zomar::Prompter& prompter) : log_(&log), prompter_(&prompter) {}

    // Writes three blanks and TEXT (without trailing blanks) on the log and
    // sets DATA_ERROR.
    void REPORT_DATA_ERROR(const std::string& text);
    // Shows TEXT (without trailing blanks) in a message box titled
    // "Error Exit" with the stop icon, and writes it to standard error; then
    // ends the program (exit code 1).
    [[noreturn]] void FATAL_EXIT(const std::string& text);

    bool DATA_ERROR = false;
    void setLog(TextOutput& log) { log_ = &log; }

  private:
    TextOutput* log_;
    zomar::Prompter* prompter_;
};

// A text output that keeps its lines (for tests and for windows not yet open).
class TextLines : public TextOutput {
  public:
    void writeLine(const std::string& latin1) override { lines.push_back(latin1); }
    std::vector<std::string> lines;
};

}  // namespace post
