// Curvix, the diagram program: one hourly result of a case drawn as a curve
// over the days the user chooses in its dialog.
#pragma once

#include <string>
#include <vector>

#include "post/common/dialog.h"
#include "post/common/frame.h"
#include "post/viewers/curvix/curvix_data.h"

namespace curvix {

inline constexpr int kDiagramUnit = 1;  // the diagram window
inline constexpr int kDiagramDialog = 101;

// Dialog 101 "Diagram".
post::DialogSpec diagramDialogSpec();

// One run of the program on a frame.
class Curvix {
  public:
    explicit Curvix(post::Frame& frame) : frame_(frame) {}

    // The start-up: menus, input (a missing or unreadable input ends the
    // program after its message), the diagram window and the first dialog.
    // ARGS are the command-line arguments after the program name.
    void start(const std::vector<std::string>& args);

    // Shows dialog 101; on "Draw" the diagram is drawn.
    void DIAGRAM_DIALOG();
    // Clears the diagram window and draws the chosen curve.
    void DRAW_DIAGRAM();

    const DiagramInput& input() const { return input_; }
    const Curve& curve() const { return curve_; }
    // What the diagram says instead of a curve (nothing when it has one).
    const std::string& notice() const { return notice_; }
    int H1 = 1, H2 = 1;
    std::string DATE1, DATE2;
    int selectedColumn = 1;
    bool drawRequest = false;

  private:
    void scrolled(post::Dialog& dialog, int control);
    void plotCurve(post::Canvas& canvas);
    void frameResized();

    post::Frame& frame_;
    DiagramInput input_;
    Curve curve_;
    std::string notice_;
    bool drawn_ = false;  // a curve was drawn (and is kept in curve_)
};

// The program's start function for runProgram.
void start(post::Frame& frame, const std::vector<std::string>& args);

}  // namespace curvix
