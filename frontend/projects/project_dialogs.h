// The project and case dialogs: thin Qt forms over the rules of
// project_actions.h and converter.h, their controls named by their designer
// names. Each list row keeps the register record it shows (rows_), so a
// choice never depends on the text of the row. connectProjectCommands joins
// them to the main window's commands and applies the menu state each action
// leaves.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "frontend/projects/converter.h"
#include "frontend/projects/project_actions.h"
#include "frontend/shell/main_window.h"
#include "frontend/shell/qt_choice_list.h"
#include "frontend/shell/shell_context.h"

namespace zomar::projects {

// The parts every project and case dialog shares: a list, the three buttons
// Command1 (the action), Command2 (Close) and Command3 (Help).
class ListDialog : public QDialog {
    Q_OBJECT
  public:
    QListWidget* list() const { return list_; }
    QPushButton* actionButton() const { return action_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* helpButton() const { return help_; }

  protected:
    ListDialog(shell::ShellContext& context, QWidget* parent, const char* objectName,
               const char* title, const char* listName, const char* actionCaption,
               const char* closeCaption, int helpTopic);
    // The first selected row (scanning from the first), or -1.
    int chosenRow() const;
    // A named box with its caption above the list, or (BELOWLIST) below it.
    // TYPINGLIMIT stops the typing at that many characters with a beep; 0
    // takes a text of any length (a name: the action refuses one that is
    // too long, with its own message), in a box as wide as a name.
    QLineEdit* addBox(const char* labelName, const char* caption, const char* boxName,
                      int typingLimit, bool belowList = false);
    QLabel* listLabel() const { return listLabel_; }
    // The tab order follows the layout (the boxes above the list, the list,
    // the boxes below it, the buttons); the first box, else the list, has the
    // focus when the dialog opens, so that typing goes where it belongs.
    void orderFocus();

    shell::ShellContext& context_;
    shell::ChoiceList* list_;
    QLabel* listLabel_;
    QPushButton* action_;
    QPushButton* close_;
    QPushButton* help_;
    QVBoxLayout* boxes_;
    QVBoxLayout* below_;
};

class NewProjectDialog : public ListDialog {
    Q_OBJECT
  public:
    NewProjectDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // New: the creation; the dialog closes whatever the outcome.
    bool create();
    bool created() const { return created_; }
    QLineEdit* nameBox() const { return name_; }

  private:
    QLineEdit* name_;
    bool created_ = false;
};

class OpenProjectDialog : public ListDialog {
    Q_OBJECT
  public:
    OpenProjectDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    bool openChosen();
    bool opened() const { return opened_; }
    bool projectHasCases() const { return hasCases_; }

  private:
    std::vector<ProjectItem> rows_;
    bool opened_ = false, hasCases_ = false;
};

class CopyProjectDialog : public ListDialog {
    Q_OBJECT
  public:
    // ONCOPIED runs after each copy made (the copy is the current project).
    CopyProjectDialog(shell::ShellContext& context, QWidget* parent = nullptr,
                      std::function<void()> onCopied = {}, WorkRunner run = {});
    bool copy();
    QLineEdit* nameBox() const { return name_; }

  private:
    std::vector<ProjectItem> rows_;
    QLineEdit* name_;
    std::function<void()> onCopied_;
    WorkRunner run_;
};

class DelProjectDialog : public ListDialog {
    Q_OBJECT
  public:
    DelProjectDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    ProjectDeletion deleteChosen();

  private:
    std::vector<ProjectItem> rows_;
};

class NewCaseDialog : public ListDialog {
    Q_OBJECT
  public:
    NewCaseDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    // New: the dialog closes after a creation and stays open after a message.
    bool create();
    bool created() const { return created_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* headlineBox() const { return headline_; }

  private:
    QLineEdit* name_;
    QLineEdit* headline_;
    bool created_ = false;
};

class OpenCaseDialog : public ListDialog {
    Q_OBJECT
  public:
    OpenCaseDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    bool openChosen();
    bool opened() const { return opened_; }

  private:
    std::vector<CaseItem> rows_;
    bool opened_ = false;
};

// A case dialog that names a case: the cases, and below them the name box
// CaseName and the headline box Headline, the name box filled from the case
// chosen (and, with HEADLINEFROMCHOICE, the headline too).
class NamedCaseDialog : public ListDialog {
    Q_OBJECT
  public:
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* headlineBox() const { return headline_; }

  protected:
    NamedCaseDialog(shell::ShellContext& context, QWidget* parent, const char* objectName,
                    const char* title, const char* actionCaption, const char* closeCaption,
                    int helpTopic, const char* listTitle, const char* nameCaption,
                    const char* headlineCaption, bool headlineFromChoice);
    void choose(int row);
    const CaseItem* chosen() const;

    std::vector<CaseItem> rows_;
    QLineEdit* name_;
    QLineEdit* headline_;
    bool headlineFromChoice_;
};

class CopyCaseDialog : public NamedCaseDialog {
    Q_OBJECT
  public:
    CopyCaseDialog(shell::ShellContext& context, QWidget* parent = nullptr, WorkRunner run = {});
    // Copy: the dialog closes after every press.
    bool copy();

  private:
    WorkRunner run_;
};

class DelCaseDialog : public ListDialog {
    Q_OBJECT
  public:
    // ONDELETED runs after each deletion with what it left.
    DelCaseDialog(shell::ShellContext& context, QWidget* parent = nullptr,
                  std::function<void(const CaseDeletion&)> onDeleted = {});
    // The Delete button (the dialog closes) or a double click (it stays open).
    CaseDeletion deleteChosen(bool byDoubleClick);

  private:
    std::vector<CaseItem> rows_;
    std::function<void(const CaseDeletion&)> onDeleted_;
};

class RenCaseDialog : public NamedCaseDialog {
    Q_OBJECT
  public:
    RenCaseDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    RenameOutcome rename();
};

// Cv12TOv20: the converter of version-1.2 projects.
class ConverterDialog : public QDialog {
    Q_OBJECT
  public:
    ConverterDialog(shell::ShellContext& context, QWidget* parent = nullptr);
    void chooseProject(int row);
    void convert();
    QListWidget* projects() const { return ep_; }
    QListWidget* cases() const { return ec_; }
    QListWidget* converted() const { return cc_; }
    QListWidget* notConverted() const { return ncc_; }
    QString status() const { return status_->text(); }

  private:
    void setStatus(const std::string& text, bool error);
    shell::ShellContext& context_;
    std::vector<ProjectRecord> rows_;
    shell::ChoiceList* ep_;
    QListWidget *ec_, *cc_, *ncc_;
    QLabel* status_;
};

// Connects New, Open, Copy and Delete project, New, Open, Copy, Delete and
// Rename case, and the converter to WINDOW's commands.
void connectProjectCommands(shell::MainWindow& window, shell::ShellContext& context);

}  // namespace zomar::projects
