// The example house built from an empty case through the editor's model, as
// a user would enter it, element by element: what the editor accepts, the
// chain programs accept too.
#include <gtest/gtest.h>

#include "examples/tests/example_copy.h"
#include "frontend/geometry/element_editor.h"
#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/flags.h"
#include "platform/files.h"

using namespace zomar;
using namespace zomar::geometry;

namespace {

// Gives the zero-based position of a key in the list as the editor offers it at that moment. A
// missing key records a failure without ending the test, and the 0 returned then makes the caller
// pick the first item.
int indexOf(const ElementEditor& e, const std::string& list, const std::string& key) {
    const auto& items = e.items(list);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key == key) return static_cast<int>(i);
    ADD_FAILURE() << "no key " << key << " in " << list;
    return 0;
}

}  // namespace

TEST(ExampleHouse, BuiltThroughTheEditorItPreparesAndRunsThroughTheChain) {
    example_test::TempCopy copy;
    const fs::path shipped = copy.project / "case1";
    const fs::path built = copy.project / "built";
    fs::create_directories(built);
    // Every input but the elements comes from the shipped case.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "SURFACE.INP")
            fs::copy_file(entry.path(), built / entry.path().filename());
    auto example = std::make_unique<ElementTable>();
    ASSERT_EQ(ReadSurfaces(shipped, *example), ReadOutcome::Read);
    // Guards the fixed bound of 13 used when the two files are compared below.
    ASSERT_EQ(example->ElementCount, 13);

    AppState state;
    state.CurProjectDir = copy.project.string();
    state.CurCaseDir = built.string();
    state.CurCaseName = "built";
    ScriptedPrompter prompter;
    ElementEditor editor(state, prompter);
    ASSERT_TRUE(editor.open());
    EXPECT_EQ(editor.table().ElementCount, 0);

    // What the user could type in each element (the boxes that took input).
    std::vector<std::vector<int>> typed(static_cast<size_t>(example->ElementCount) + 1);
    // Elements count from 1, so slot 0 of the tables stays unused and the list of typed fields has
    // one slot more than there are elements.
    for (int i = 1; i <= example->ElementCount; ++i) {
        const auto& f = example->ElementData[static_cast<size_t>(i)];
        // The name is queued first because addElement asks the prompter for it.
        prompter.values = {example->ElementNames[static_cast<size_t>(i)]};
        ASSERT_TRUE(editor.addElement())
            << example->ElementNames[static_cast<size_t>(i)] << ": "
            << (prompter.shown.empty() ? "" : prompter.shown.back().text);
        // Shape and sides come before the rest, since they decide which of the later inputs are
        // open.
        editor.choose("Shape", LeadingInteger(f[kFieldShape]));
        // The front list starts one zone lower than the back list: front -1, 0 and 1 are items 1,
        // 2 and 3, while back 0 and 1 are items 1 and 2.
        editor.choose("front", LeadingInteger(f[kFieldFront]) + 2);
        editor.choose("back", LeadingInteger(f[kFieldBack]) + 1);
        // An empty field means the shipped element has no such part, so nothing is chosen.
        // Otherwise the key is looked up in the list, as its position there need not equal the
        // number in the file.
        if (!f[kFieldMainWall].empty())
            editor.choose("M_Wall", indexOf(editor, "M_Wall", f[kFieldMainWall]));
        if (!f[kFieldMainWindow].empty())
            editor.choose("M_Wind", indexOf(editor, "M_Wind", f[kFieldMainWindow]));
        if (!f[kFieldMainCurtain].empty())
            editor.choose("M_MovIns", indexOf(editor, "M_MovIns", f[kFieldMainCurtain]));
        if (!f[kFieldHoleWall].empty())
            editor.choose("H_Wall", indexOf(editor, "H_Wall", f[kFieldHoleWall]));
        if (!f[kFieldHoleWindow].empty())
            editor.choose("H_Wind", indexOf(editor, "H_Wind", f[kFieldHoleWindow]));
        if (!f[kFieldHoleCurtain].empty())
            editor.choose("H_MovIns", indexOf(editor, "H_MovIns", f[kFieldHoleCurtain]));
        // Boxes are filled after all choices, because a choice can reset box values and would
        // overwrite what was typed.
        for (const auto& [box, field] : ElementEditor::boxFields()) {
            const std::string& value = f[static_cast<size_t>(field)];
            // Leakage needs a second test, as its box can be hidden by the choice of sides.
            const bool canType =
                editor.box(box).enabled && (box != "Leakage" || editor.leakageVisible());
            if (value.empty() || !canType) continue;
            editor.editBox(box, value);
            editor.leaveBox(box);
            // Remembers only what was really entered; fields skipped here are not compared later,
            // since the editor may fill or blank them itself.
            typed[static_cast<size_t>(i)].push_back(field);
        }
    }
    ASSERT_TRUE(editor.ok()) << (prompter.shown.empty() ? "" : prompter.shown.back().text);
    EXPECT_EQ(runner::readFlags(built), "XXXXXX");

    // The element file holds the shipped values of every field entered.
    auto written = std::make_unique<ElementTable>();
    ASSERT_EQ(ReadSurfaces(built, *written), ReadOutcome::Read);
    ASSERT_EQ(written->ElementCount, 13);
    for (int i = 1; i <= 13; ++i) {
        const auto& want = example->ElementData[static_cast<size_t>(i)];
        const auto& got = written->ElementData[static_cast<size_t>(i)];
        EXPECT_EQ(written->ElementNames[static_cast<size_t>(i)],
                  example->ElementNames[static_cast<size_t>(i)]);
        // The chosen fields are compared for every element, also where the shipped one is empty,
        // so a wall or window that was never picked must not turn up in the written file.
        for (int k : {kFieldShape, kFieldFront, kFieldBack, kFieldMainWall, kFieldMainWindow,
                      kFieldMainCurtain, kFieldHoleWall, kFieldHoleWindow, kFieldHoleCurtain})
            EXPECT_EQ(got[static_cast<size_t>(k)], want[static_cast<size_t>(k)])
                << example->ElementNames[i] << " " << k;
        for (int k : typed[static_cast<size_t>(i)])
            EXPECT_EQ(got[static_cast<size_t>(k)], want[static_cast<size_t>(k)])
                << example->ElementNames[i] << " " << k;
    }

    // Prepared and run: the geometry, view factors, radiation and walls.
    example_test::prepareCase(copy.project, built);
    // The programs run in this order on the same folder, and the first non-zero exit code ends the
    // test with the contents of ECM.Dat in the message.
    for (const auto& [exe, name] :
         {std::pair{ZNOD_EXE, "Znod"}, {ZKF_EXE, "Zkf"}, {ZPIX_EXE, "Zpix"}, {ZCON_EXE, "Zcon"}}) {
        const auto status = example_test::runProgram(exe, built);
        ASSERT_EQ(status.code, 0) << name << ": " << platform::readBytes(built / "ECM.Dat");
    }
}
