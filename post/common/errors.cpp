#include "post/common/errors.h"

#include <iostream>

#include "platform/files.h"
#include "platform/text.h"
#include "post/common/text_routines.h"

namespace post {

void ErrorReport::REPORT_DATA_ERROR(const std::string& text) {
    log_->writeLine("   " + platform::trimTrailingBlanks(text));
    DATA_ERROR = true;
}

void ErrorReport::FATAL_EXIT(const std::string& text) {
    const std::string message = platform::trimTrailingBlanks(text);
    // Standard error too, so that the program that started this one can
    // show why it stopped.
    std::cerr << platform::systemTextToUtf8(message) << '\n';
    prompter_->message(kErrorExitTitle, message, zomar::Buttons::Ok, zomar::Icon::Critical);
    throw ProgramExit(1, message);
}

}  // namespace post
