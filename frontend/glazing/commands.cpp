/*
 * Ties four menu commands of the main window to three modal dialogs, each built anew when its
 * command is chosen. The window types dialog also gets a rater, which draws on one library object
 * shared by all openings.
 */
#include "frontend/glazing/commands.h"

#include "frontend/glazing/gas_dialog.h"
#include "frontend/glazing/glass_dialog.h"
#include "frontend/glazing/window_types_dialog.h"
#include "platform/qt/qt_modal.h"
#include "winprops/client/window_rating_client.h"

namespace zomar::glazing {

namespace {

// The window-rating library, loaded at the first rating and kept loaded
// until the front end ends.
zomar1::WindowRatingLibrary& ratingLibrary() {
    static zomar1::WindowRatingLibrary library;
    return library;
}

void openWindowTypes(shell::MainWindow& window, shell::ShellContext& context) {
    shell::runLoaded<WindowTypesDialog>(context, libraryRater(ratingLibrary()), &window);
}

}  // namespace

void connectGlazingCommands(shell::MainWindow& window, shell::ShellContext& context) {
    // The handlers hold the window and context by reference, so both must outlive the connections.
    window.connectCommand("M_Glass_Types",
                          [&] { shell::runLoaded<GlassTypesDialog>(context, &window); });
    window.connectCommand("M_Gases", [&] { shell::runLoaded<GasesDialog>(context, &window); });
    window.connectCommand("M_Window_types", [&] { openWindowTypes(window, context); });
    // Opens the same dialog as the command above.
    window.connectCommand("M_Windows_9701", [&] { openWindowTypes(window, context); });
}

}  // namespace zomar::glazing
