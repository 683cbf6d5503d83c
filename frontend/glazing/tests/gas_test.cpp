// Gas types: the checks of the dialog, insert and delete in the list, the
// reference checks against the window types and the file.
#include <gtest/gtest.h>

#include "calc/common/window/winlib.h"
#include "frontend/constructions/tests/fixture.h"
#include "frontend/glazing/gas_editor.h"

using namespace zomar;
using namespace zomar::glazing;

namespace {

// Fills a form that passes every check unless a test overrides a part: with the default values
// each line stays above 0 from -50 to 100, for example the density 1.29 - 0.0044 x 100 = 0.85. The
// name goes in through its enum value and the eight values land in text[1] to text[8], in the
// order C, dC/dT, V, dV/dT, D, dD/dT, P, dP/dT, so the index of a value in the array is one less
// than its field number.
GasForm gas(const std::string& name,
            std::array<std::string, 8> values = {"0.024", "7.6e-5", "1.7e-5", "4.7e-8", "1.29",
                                                 "-0.0044", "0.71", "0"}) {
    GasForm f;
    f[GasField::namegas] = name;
    for (int i = 0; i < 8; ++i) f.text[static_cast<size_t>(i + 1)] = values[static_cast<size_t>(i)];
    return f;
}

// Each form is checked against a list that holds only "air". The message gathers one line per
// fault, each ended by \r, and when there are several the focus goes to the field of the last
// line.
TEST(GasCheck, EveryValueAndThePhysicsOfItsTemperatureLine) {
    struct Case {
        GasForm form;
        std::string message;
        std::optional<GasField> focus;
    };
    // "Argon_mix_1" has 11 characters, one over the limit. "AIR" clashes with "air" because names
    // are compared without regard to letter case, and the message quotes the stored spelling. In
    // "Xe" the capital E alone makes 1.5E-5 no number. In "Odd" the conductivity at -50 is 0.01 -
    // 0.05 = -0.04 and the density at 100 is 1 - 2 = -1, so two lines appear and the focus is on
    // the density.
    const std::vector<Case> cases = {
        {gas("Neon"), "", std::nullopt},
        {gas(""), "Name is missing\r", GasField::namegas},
        {gas("Argon_mix_1"), "The name: Argon_mix_1 should have at most 10 characters !\r",
         GasField::namegas},
        {gas("AIR"), "A gas type named air already exists\r", GasField::namegas},
        {gas("Xe", {"0.005", "1.5E-5", "2e-5", "1e-7", "5.9", "-0.02", "0.7", "0"}),
         "dC/dT must be a real or integer number\r", GasField::dk},
        // The conductivity falls below 0 at -50 degC, the density at 100 degC.
        {gas("Odd", {"0.01", "0.001", "2e-5", "1e-7", "1", "-0.02", "0.7", "0"}),
         "C + dC/dT x t must be above 0 for t from -50 to 100 \xB0"
         "C\rD + dD/dT x t must be above 0 for t from -50 to "
         "100 \xB0"
         "C\r",
         GasField::r},
    };
    for (const Case& c : cases) {
        const GasCheck check = checkGas(c.form, {"air"});
        EXPECT_EQ(check.message, c.message) << c.form[GasField::namegas];
        EXPECT_EQ(check.focus, c.focus) << c.message;
    }
    // With no value readable, the checks of the temperature lines add nothing: there is one line
    // per value, in field order, and the focus ends on the last of the eight.
    const GasCheck eight = checkGas(gas("Bad", {"a", "b", "c", "d", "e", "f", "g", "h"}), {});
    EXPECT_EQ(eight.message,
              "C must be a real or integer number\rdC/dT must be a real or integer number\r"
              "V must be a real or integer number\rdV/dT must be a real or integer number\r"
              "D must be a real or integer number\rdD/dT must be a real or integer number\r"
              "P must be a real or integer number\rdP/dT must be a real or integer number\r");
    EXPECT_EQ(eight.focus, GasField::dp);
}

// A value the editor takes is one the window library's reader takes: an
// exponent needs a number before it ("e+5" passes the editor's own text rule
// but stops every rating and run once it is in Wndw.Lib).
TEST(GasCheck, AValueIsANumberForTheWindowLibraryToo) {
    struct Text {
        const char* text;
        bool taken;
    };
    for (const Text& t :
         {Text{"e+5", false}, Text{"-e-5", false}, Text{".e+5", false}, Text{"1e+5.5", false},
          Text{"1.e-9", true}, Text{"-2.5e-9", true}, Text{"+.5e-9", true}, Text{"0", true}}) {
        // The default base values stay in place, so a taken slope must also keep its line above 0.
        // The accepted texts are small enough for that: for the viscosity, 1.7e-5 - 2.5e-9 x 100
        // is still about 1.675e-5.
        for (int field = 2; field <= 8; field += 2) {  // the slopes, where any sign is physical
            GasForm f = gas("Neon");
            f.text[static_cast<size_t>(field)] = t.text;
            const GasCheck check = checkGas(f, {});
            EXPECT_EQ(check.message.empty(), t.taken)
                << t.text << " in field " << field << ": " << check.message;
            if (!t.taken) {
                // The loop number serves both as index into the form's text and as GasField value,
                // so the label in the message must be that of the very field that was spoilt.
                EXPECT_EQ(check.message, std::string(gasValueName(static_cast<GasField>(field))) +
                                             " must be a real or integer number\r");
            }
        }
        // What the editor takes, the library reads.
        if (t.taken) {
            // The smallest library around one gas: a count line opens each section, with no glass
            // and no windows. The text stands in the dC/dT place only, since the reader has to
            // accept the number format, not a particular field.
            zc::window::WinLib lib;
            const std::string library = std::string("0 ! glass\n1 ! gas\nNeon 0.024 ") + t.text +
                                        " 1.7e-5 4.7e-8 1.29 -0.0044 0.71 0\n0 ! windows\n";
            EXPECT_NO_THROW(zc::window::readWindowLibrary(lib, library, "Wndw.Lib")) << t.text;
        }
    }
}

// Gives each test a project folder and an editor tied to the project's state and prompter. A test
// writes its library first and then calls load(), because the rows come from the file.
class Gas : public constructiontest::Project {
  protected:
    GasesEditor editor{state, prompter};

    void writeGases(const std::vector<std::string>& names) {
        std::vector<std::string> lines;
        // Name and eight values, each followed by a tab, the last one too, which is the form the
        // editor itself saves.
        for (const auto& n : names)
            lines.push_back(n + "\t0.024\t7.6e-5\t1.7e-5\t4.7e-8\t1.29\t-0.0044\t0.71\t0\t");
        writeLines("Gastp.INP", lines);
    }
    // The first column of the rows, enough to follow the order after an insert or a delete.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : editor.rows()) out.push_back(r[0]);
        return out;
    }
};

TEST_F(Gas, InsertGoesBeforeTheCurrentRowAndDeleteMovesTheRestUp) {
    writeGases({"G1", "G2", "G3", "G4"});
    ASSERT_TRUE(editor.load());
    // Rows count from 0, so row 2 is G3 and the new gas takes its place. Row 1 is then G2, which
    // the delete removes.
    editor.setCurrentRow(2);
    ASSERT_TRUE(editor.startDialog(GasMode::Insert));
    ASSERT_TRUE(editor.confirm(GasMode::Insert, gas("New")));
    EXPECT_EQ(names(), (std::vector<std::string>{"G1", "G2", "New", "G3", "G4"}));
    editor.setCurrentRow(1);
    editor.deleteCurrent();
    EXPECT_EQ(names(), (std::vector<std::string>{"G1", "New", "G3", "G4"}));
    // A row below the last gas holds no gas: Edit, Insert and Delete do nothing.
    editor.setCurrentRow(6);
    EXPECT_FALSE(editor.startDialog(GasMode::Edit));
    EXPECT_FALSE(editor.startDialog(GasMode::Insert));
    editor.deleteCurrent();
    EXPECT_EQ(editor.rows().size(), 4u);
    // Add appends and does not look at the current row, so it still opens while that row lies
    // below the list.
    EXPECT_TRUE(editor.startDialog(GasMode::Add));
}

TEST_F(Gas, TenGasesFillTheLibrary) {
    writeGases({"G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9", "G10"});
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.startDialog(GasMode::Add));
    EXPECT_FALSE(editor.startDialog(GasMode::Insert));
    EXPECT_EQ(messages(), std::vector<std::string>(2, "MESSAGE|Maximum number of gas types =  10"));
    // The limit concerns only commands that make the list longer; a full library can still be
    // edited.
    EXPECT_TRUE(editor.startDialog(GasMode::Edit));
}

TEST_F(Gas, AGasOfAnyWindowTypeCanBeNeitherDeletedNorRenamed) {
    writeGases({"Air", "Argon", "Krypton"});
    // Argon stands in the second gap of a three-pane type that no element uses.
    writeLines("Wndtp.LIB", {"1\tTriple\t3\tClear\tNo\t12\tAir\tClear\tNo\t12\targon\tClear\tNo"});
    // The window type spells the gas "argon" and the library "Argon": the reference check has to
    // ignore letter case, or the delete below would go through.
    ASSERT_TRUE(editor.load());
    editor.setCurrentRow(1);
    editor.deleteCurrent();
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "MESSAGE|This type of gas is referenced in a window and can not be deleted"});
    // Drops the refusal of the delete, so that the next comparison sees only what the rename
    // shows.
    prompter.shown.clear();
    std::optional<GasField> focus;
    EXPECT_FALSE(editor.confirm(GasMode::Edit, gas("Ar"), &focus));
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "MESSAGE|This type of gas is referenced in a window and can not be renamed"});
    EXPECT_EQ(focus, GasField::namegas);
    // Its values, and the letter case of its name, may change.
    ASSERT_TRUE(editor.confirm(GasMode::Edit, gas("ARGON", {"0.0163", "5e-5", "2.1e-5", "6.4e-8",
                                                            "1.78", "-0.006", "0.67", "0"})));
    EXPECT_EQ(editor.rows()[1][0], "ARGON");
    // Krypton stands in no window type, so its delete goes through and shows that the refusal
    // depends on the reference and not on the file being there.
    editor.setCurrentRow(2);
    editor.deleteCurrent();
    EXPECT_EQ(names(), (std::vector<std::string>{"Air", "ARGON"}));
}

TEST_F(Gas, OkWritesEveryValueWithItsTabAndMarksEveryCase) {
    registerCases({"case1", "case2"});
    ASSERT_TRUE(editor.load());
    ASSERT_TRUE(editor.confirm(GasMode::Add, gas("Air")));
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(read("Gastp.INP"),
              "Air\t0.024\t7.6e-5\t1.7e-5\t4.7e-8\t1.29\t-0.0044\t0.71\t0\t\r\n");
    EXPECT_EQ(flags("case1"), "XXXXXX");
    EXPECT_EQ(flags("case2"), "XXXXXX");
    // A second editor starts from the saved file alone, so the comparison covers reading and
    // writing together: a number reformatted on the way would change the text.
    GasesEditor again(state, prompter);
    ASSERT_TRUE(again.load());
    const std::string before = read("Gastp.INP");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(read("Gastp.INP"), before) << "an unchanged library is written as it was";
}

}  // namespace
