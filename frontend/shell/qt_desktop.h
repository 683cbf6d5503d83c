// Opening a file or an address with the desktop's default application
// (browser, text viewer, PDF reader). The call returns at once: the front end
// never waits for the application it opens.
#pragma once

#include <string>

namespace zomar::shell {

// TARGET is an address ("https://...", "file://...") or a file name (the
// operating system's bytes). False when the desktop has no application for it.
bool openOnDesktop(const std::string& target);

}  // namespace zomar::shell
