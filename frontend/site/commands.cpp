#include "frontend/site/commands.h"

#include <memory>

#include "frontend/site/climate_import_dialog.h"
#include "frontend/site/fluidadv_dialog.h"
#include "frontend/site/forcevent_dialog.h"
#include "frontend/site/genpars_dialog.h"
#include "frontend/site/output_dialog.h"
#include "frontend/site/results_dialog.h"
#include "frontend/site/site_dialog.h"
#include "platform/qt/qt_modal.h"

namespace zomar::site {

namespace {

// Opens DIALOG modally on the open case, centred on the screen.
template <typename Dialog>
void openOnCase(shell::MainWindow& window, shell::ShellContext& context) {
    if (!context.state.CurCaseDir.empty()) shell::runLoaded<Dialog>(context, &window);
}

// Opens DIALOG modally on the open case where it was designed (the
// forced-ventilation editor centres itself).
template <typename Dialog>
void openInPlace(shell::MainWindow& window, shell::ShellContext& context) {
    if (context.state.CurCaseDir.empty()) return;
    Dialog dialog(context, &window);
    if (!dialog.load()) return;
    dialog.exec();
}

}  // namespace

void connectSiteCommands(shell::MainWindow& window, shell::ShellContext& context) {
    window.connectCommand("M_Site",
                          [&window, &context] { openOnCase<SiteDialog>(window, context); });
    window.connectCommand("M_GeneralParameters",
                          [&window, &context] { openOnCase<GenParsDialog>(window, context); });
    window.connectCommand("M_Output",
                          [&window, &context] { openOnCase<OutputDialog>(window, context); });
    window.connectCommand("M_FluidAdvConn",
                          [&window, &context] { openInPlace<FluidAdvDialog>(window, context); });
    window.connectCommand("M_ForcedVent",
                          [&window, &context] { openInPlace<ForceVentDialog>(window, context); });
    window.connectCommand("M_Copyclimaticdatafiles", [&window, &context] {
        ClimateImportDialog dialog(context, context.home, &window);
        shell::runCentred(dialog);
    });
    // The converted listings stay readable until the front end ends: the
    // folder goes with the main window's commands.
    auto copies = std::make_shared<ListingCopies>();
    window.connectCommand("M_Textfiles", [&window, &context, copies] {
        if (context.state.CurProjectDir.empty()) return;
        ResultsDialog dialog(context, *copies, &window);
        if (dialog.load()) dialog.exec();
    });
}

}  // namespace zomar::site
