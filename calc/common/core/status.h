// The run-status file ECM.Dat through which the chain programs tell the front
// end (and each other) how they ended: three records, code and program name,
// message ("TOM" when none), message flag.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zc {

inline constexpr const char* kStatusFileName = "ECM.Dat";
inline constexpr const char* kNoMessage = "TOM";

struct RunStatus {
    int code = 0;
    std::string name;     // the program's name field (10 columns as read)
    std::string message;  // record 2
    int flag = 0;         // record 3: 1 = record 2 is a message to show
};

// Characters of the status file's message field.
inline constexpr std::size_t kStatusMessageWidth = 100;

// The message as the status file holds it: whole when it fits the field,
// else cut after the last whole word that fits (the listing and standard
// error carry the whole message).
std::string statusMessage(const std::string& message);

// The three records of a status: code in 5 columns, a blank, the name right-
// aligned in 10 columns; the message (statusMessage) right-aligned in 100
// columns; the flag as one digit.
std::vector<std::string> statusRecords(int code, const std::string& name,
                                       const std::string& message, int flag);

// What a program finds at its start: the previous code and name field.
struct PreviousStatus {
    int code = -1;
    std::string name;  // 10 characters
    bool fileFound = false;
    bool readable = false;
};

// Reads record 1 of a status file. A missing file gives code -1 and the name
// "Start"; a file that exists but whose first record is not in the layout
// (empty, text in the code field, unreadable) gives code -1 and keeps
// whatever name field it holds, so that a program never runs on it.
PreviousStatus readPreviousStatus(const std::filesystem::path& file);

// Reads the whole status (for the front end and tests). Throws
// std::runtime_error when the file is missing or not in the layout.
RunStatus readRunStatus(const std::filesystem::path& file);

// Records a status: reads the previous status of FILE, then writes the three
// records of CODE, PROGRAM, MESSAGE and FLAG so that the file holds exactly
// them. Returns the previous status. Throws std::runtime_error naming the file
// when it cannot be written.
PreviousStatus ERRORCHECKMODULES(const std::filesystem::path& file, const std::string& program,
                                 int code, const std::string& message = kNoMessage, int flag = 0);

}  // namespace zc
