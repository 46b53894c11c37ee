#pragma once

// Program Setup opened from the main window's command, with what the person does in the dialog.

#include "ShellFixture.h"

#include "settings/ProgramSetupSettings.h"
#include "shell/ProgramSetupDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

class ProgramSetup : public ShellTest {
protected:
    ProgramSetup() {
        session->Separators = Parameters::NumberSeparators{};
        Load_OPT2(*session);
        setup = new ProgramSetupDialog(*session, form.get());
        setup->SetDialogRunner([this](QDialog& d) { return Act(d); });
        form->SetProgramSetup([this] { setup->ShowModal(); });
    }

    // A user with "," as decimal mark and "." between thousands: the dialog is built again for them.
    void UseDecimalComma() {
        session->Separators = Parameters::NumberSeparators{",", "."};
        delete setup;
        setup = new ProgramSetupDialog(*session, form.get());
        setup->SetDialogRunner([this](QDialog& d) { return Act(d); });
    }

    // The main window's Program Setup command, with what the person does in the dialog.
    void Open(Action action) {
        person.push_back(std::move(action));
        Trigger("ProgramSetup");
    }

    template <class W = QWidget> static W* Find(QDialog& d, const char* name) {
        W* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString Text(QDialog& d, const char* name) { return Find<QLineEdit>(d, name)->text(); }
    // On the indicator: a radio button or check box takes clicks only there and on its caption.
    static void Click(QDialog& d, const char* name) {
        QWidget* w = Find(d, name);
        const bool indicator = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(6, w->height() / 2) : QPoint());
    }
    // Types into an edit as a person does, replacing its text, and leaves it.
    static void Type(QDialog& d, const char* name, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(d, name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static int Page(QDialog& d) { return Find<QTabWidget>(d, "PageControl1")->currentIndex(); }

    QString Stored(const char* group, const QString& name) const {
        return store->Value(QString::fromLatin1(group), name);
    }

    ProgramSetupDialog* setup = nullptr;
};
