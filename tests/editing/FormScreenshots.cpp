// Renders the project form of a sample pump project offscreen, one picture per step:
//   vantoro_form_screenshots OUTPUT_FOLDER
#include "editing/ProjectForm.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdio>

namespace {

void SetText(ProjectForm& form, const char* name, const QString& text) {
    if (auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name))) edit->setText(text);
}

// The fields in turn, as a person fills them in.
void SetTexts(ProjectForm& form, std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (const auto& [name, text] : fields) SetText(form, name, QString::fromUtf8(text));
}

void Select(ProjectForm& form, const char* name, int index) {
    if (auto* list = form.findChild<QComboBox*>(QString::fromLatin1(name))) list->setCurrentIndex(index);
}

void Click(ProjectForm& form, const char* name) {
    if (auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name))) button->click();
}

bool Save(ProjectForm& form, const QDir& folder, const char* file) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(file));
    if (!form.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;

    ScriptedMessageService messages;
    Session session(std::make_unique<MemorySettingsStore>(), &messages);
    Load_OPT2(session);
    session.Separators = Parameters::NumberSeparators{};
    session.Settings.ShowIntroScreen = true;
    session.ProjectActive = true;
    session.ProjectType = 0;
    session.NewProjectPending = true;
    session.NewProjectApplication = 1; // a pump

    ProjectForm form(session);
    form.RunModal = [](QDialog& d) {
        d.show();
        return 0;
    };
    form.ShowModal();
    bool ok = Save(form, folder, "step0-introduction.png");

    Click(form, "BitBtn22");
    SetTexts(form, {
                       {"ProjectName", "Riverside Water Treatment"},
                       {"ContactFor", "Maria Hoffmann"},
                       {"TitleFor", "Plant Engineer"},
                       {"CompanyFor", "Riverside Utilities"},
                       {"AddressFor", "1200 River Road"},
                       {"CityFor", "Springfield"},
                       {"StateFor", "IL"},
                       {"ZipFor", "62704"},
                       {"CountryFor", "USA"},
                       {"AreaCodeFor", "217"},
                       {"TelFor", "555-0142"},
                       {"EmailFor", "m.hoffmann@riverside.example"},
                   });
    ok = ok && Save(form, folder, "step1-customer.png");

    Click(form, "Continue");
    SetTexts(form, {
                       {"UtilityName", "Central Illinois Power"},
                       {"A104", "0.12"},
                       {"A105", "0.08"},
                       {"A106", "9.50"},
                   });
    ok = ok && Save(form, folder, "step2-utility.png");

    Click(form, "Continue");
    SetText(form, "SystemIndentification", QStringLiteral("Raw Water Pump 2"));
    Select(form, "PumpFlowControl", 1);
    SetTexts(form, {
                       {"A108", "75.0"},
                       {"A110", "94.5"},
                       {"A109", "92.2"},
                   });
    Select(form, "VoltageClass", 2);
    SetText(form, "A112", QStringLiteral("9800"));
    SetText(form, "A114", QStringLiteral("2500"));
    form.System().CheckDutyCycle(true);
    ok = ok && Save(form, folder, "step3-system.png");

    Click(form, "Continue");
    ok = ok && Save(form, folder, "step4-estimation.png");
    Click(form, "BitBtn12");
    ok = ok && Save(form, folder, "step4-system-calculation.png");
    Click(form, "BitBtn9");
    ok = ok && Save(form, folder, "step4-power-graph.png");
    Click(form, "BitBtn5");
    Click(form, "GoBack");

    Click(form, "Continue");
    ok = ok && Save(form, folder, "step5-report.png");
    Click(form, "CloseButton");

    // A project of several systems, built in the overview.
    session.ProjectType = 1;
    session.NewProjectPending = true;
    session.NewProjectApplication = -1;
    session.Project.SetSystemCount(0);
    session.ProjectReopened = true;
    form.ShowModal();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(2);
    ok = ok && Save(form, folder, "step3-overview-empty.png");
    const std::pair<int, const char*> systems[] = {
        {0, "Supply Fan 1"}, {0, "Return Fan 2"}, {1, "Chilled Water Pump"}, {2, "Tower 1"}};
    for (const auto& [application, name] : systems) {
        Click(form, "Add");
        Select(form, "AppType", application);
        SetText(form, "SystemIndentification", QString::fromLatin1(name));
        Click(form, "bibAddSystem");
    }
    ok = ok && Save(form, folder, "step3-overview-system.png");
    auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("tvwSystems"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    ok = ok && Save(form, folder, "step3-overview-category.png");
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(1));
    form.findChild<QTabWidget*>(QStringLiteral("tpcSystems"))->setCurrentIndex(3);
    ok = ok && Save(form, folder, "step3-overview-duty-cycle.png");
    tree->setCurrentItem(tree->topLevelItem(0));
    ok = ok && Save(form, folder, "step3-overview-navigation.png");
    pages->setCurrentIndex(3);
    ok = ok && Save(form, folder, "step4-estimation-multi.png");
    session.ProjectModified = false;
    return ok ? 0 : 1;
}
