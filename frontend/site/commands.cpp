#include "frontend/site/commands.h"

#include "frontend/shell/qt_center.h"
#include "frontend/site/genpars_dialog.h"
#include "frontend/site/output_dialog.h"
#include "frontend/site/site_dialog.h"

namespace zomar::site {

namespace {

// Opens DIALOG modally on the open case, centred on the screen.
template <typename Dialog>
void openOnCase(shell::MainWindow& window, shell::ShellContext& context) {
    if (context.state.CurCaseDir.empty()) return;
    Dialog dialog(context, &window);
    if (!dialog.load()) return;
    shell::centerForm(&dialog);
    dialog.exec();
}

}  // namespace

void connectSiteCommands(shell::MainWindow& window, shell::ShellContext& context) {
    window.connectCommand("M_Site", [&window, &context] { openOnCase<SiteDialog>(window, context); });
    window.connectCommand("M_GeneralParameters",
                          [&window, &context] { openOnCase<GenParsDialog>(window, context); });
    window.connectCommand("M_Output", [&window, &context] { openOnCase<OutputDialog>(window, context); });
}

}  // namespace zomar::site
