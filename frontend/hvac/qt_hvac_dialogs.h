// The small modal dialogs of the HVAC editor, each named by its designer
// name and bound to its rules in period_dialogs.h and schedule_dialogs.h;
// and QtHvacDialogs, which shows them for the editor. Their close box is a
// Cancel.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <functional>

#include "frontend/hvac/hvac_editor.h"
#include "frontend/hvac/period_dialogs.h"

namespace zomar::hvac {

// HVAC_Schedule_Add and Hvac_Schedule_Rename: one name box and the name check.
class ScheduleNameDialog : public QDialog {
    Q_OBJECT
  public:
    enum Kind { Add, Rename };
    ScheduleNameDialog(Kind kind, Prompter& prompter, QWidget* parent = nullptr);
    // OK: the name check; on success the dialog closes as accepted.
    void ok();
    std::string name() const;  // trimmed

  private:
    Prompter& prompter_;
    QLineEdit* text_;
};

// HVAC_Schedule_Copy: the source's name and the target name.
class ScheduleCopyDialog : public QDialog {
    Q_OBJECT
  public:
    ScheduleCopyDialog(const std::string& source, Prompter& prompter, QWidget* parent = nullptr);
    void ok();
    std::string name() const;

  private:
    Prompter& prompter_;
    QLineEdit* target_;
};

// Hvac_Volume_Copy: the target volume.
class VolumeCopyDialog : public QDialog {
    Q_OBJECT
  public:
    VolumeCopyDialog(int volumes, int current, Prompter& prompter, QWidget* parent = nullptr);
    void ok();
    int target() const;  // 1..

  private:
    Prompter& prompter_;
    int current_;
    QComboBox* list_;
};

// HVAC_Daily_Add and HVAC_daily_edit.
class DailyPeriodDialog : public QDialog {
    Q_OBJECT
  public:
    DailyPeriodDialog(const DailyRequest& request, Prompter& prompter, QWidget* parent = nullptr);
    void ok();
    const DailyPeriodForm& form() const { return form_; }

  private:
    void showText(QLineEdit* box, const std::string& text);
    void refresh();

    Prompter& prompter_;
    DailyPeriodForm form_;
    QLineEdit* boxes_[4];  // start day, start month, end day, end month
    QScrollBar* bars_[4];  // D1, M1, D2, M2
};

// HVAC_Monthly_Add and HVAC_Monthly_edit.
class MonthlyPeriodDialog : public QDialog {
    Q_OBJECT
  public:
    MonthlyPeriodDialog(const MonthlyRequest& request, Prompter& prompter,
                        QWidget* parent = nullptr);
    void ok();
    const MonthlyPeriodForm& form() const { return form_; }

  private:
    void refresh();

    Prompter& prompter_;
    MonthlyPeriodForm form_;
    QLineEdit* boxes_[2];  // MonthStart, MonthEnd
    QScrollBar* bars_[2];  // VScroll1, VScroll2
};

// The small dialogs for the editor, shown modally and centred.
class QtHvacDialogs : public HvacDialogs {
  public:
    QtHvacDialogs(Prompter& prompter, std::function<void(int)> help)
        : prompter_(prompter), help_(std::move(help)) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> addSchedule() override;
    std::optional<std::string> copySchedule(const std::string& source) override;
    std::optional<std::string> renameSchedule() override;
    int copyVolume(int volumes, int current) override;
    std::optional<PeriodDates> dailyPeriod(const DailyRequest& request) override;
    std::optional<PeriodDates> monthlyPeriod(const MonthlyRequest& request) override;
    void help(int topic) override;

  private:
    Prompter& prompter_;
    std::function<void(int)> help_;
    QWidget* parent_ = nullptr;
};

}  // namespace zomar::hvac
