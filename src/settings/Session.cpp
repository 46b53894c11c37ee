#include "settings/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <initializer_list>

SetupModel::SetupModel() {
    for (auto& row : EfficiencyEdits) row.fill(QStringLiteral("1"));
}

namespace {

// A group of radio buttons: only button `index` is checked, none for an index outside the group.
void CheckOnly(std::initializer_list<bool*> buttons, int index) {
    int i = 0;
    for (bool* button : buttons) *button = i++ == index;
}

// The first checked button of a group, or -1.
int FirstChecked(std::initializer_list<bool> buttons) {
    int i = 0;
    for (bool checked : buttons) {
        if (checked) return i;
        ++i;
    }
    return -1;
}

} // namespace

void SetupModel::CheckCurrency(int mode) {
    CheckOnly({&Cur001, &Cur002, &Cur003, &Cur004}, mode);
}

int SetupModel::CheckedCurrency() const {
    return FirstChecked({Cur001, Cur002, Cur003, Cur004});
}

void SetupModel::CheckCo2Source(int source) {
    CheckOnly({&Cfp01, &Cfp02, &Cfp03, &Cfp04}, source);
}

int SetupModel::CheckedCo2Source() const {
    return FirstChecked({Cfp01, Cfp02, Cfp03, Cfp04});
}

std::string SetupModel::EfficiencyText(int type, int point) const {
    if (type < 0 || type > 6 || point < 1 || point > Parameters::kCurvePoints) return {};
    return EfficiencyEdits[type][point - 1].toStdString();
}

void SetupModel::SetEfficiencyText(int type, int point, const std::string& text) {
    if (type < 0 || type > 6 || point < 1 || point > Parameters::kCurvePoints) return;
    EfficiencyEdits[type][point - 1] = QString::fromStdString(text);
}

std::string SettingsEfficiencyStore::ReadEfficiency(const std::string& name, const std::string& defaultText) {
    return reg_
        .ReadString(QStringLiteral("EFF"), QString::fromStdString(name), QString::fromStdString(defaultText))
        .toStdString();
}

void SettingsEfficiencyStore::WriteEfficiency(const std::string& name, const std::string& text) {
    reg_.WriteString(QStringLiteral("EFF"), QString::fromStdString(name), QString::fromStdString(text));
}

QString PersonalDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

Session::Session(std::unique_ptr<ISettingsStore> store, MessageService* messages)
    : store_(std::move(store)), messages_(messages) {
    Regist.SetStore(store_.get());
    Energy::ApplyStartupDefaults(Project);
    Params.InitParameters(
        [this](const std::string& message) { StartupError = QString::fromStdString(message); });
    const QLocale locale;
    Separators = Parameters::NumberSeparators::Resolve(locale.decimalPoint().toStdString(),
                                                       locale.groupSeparator().toStdString());
}

Session::~Session() = default;

QString Session::PrivateFolder() {
    if (!privateFolder_) {
        auto folder = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("vantoro-XXXXXX")));
        if (!folder->isValid()) return {};
        // mkdtemp makes it 0700 already; said again in case another implementation does not.
        QFile::setPermissions(folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        privateFolder_ = std::move(folder);
    }
    return privateFolder_->path();
}

Parameters::EfficiencyContext Session::Curves() {
    return Parameters::EfficiencyContext{&Project, &Params, &Setup, &EfficiencyStore, Separators};
}

void Session::BuildSystemDisplayOrder() {
    const int count = Project.SystemCount();
    std::vector<int> order;
    if (ProjectType == 0) {
        if (count > 0) order.push_back(1);
    } else {
        std::vector<bool> listed(static_cast<size_t>(count) + 1, false);
        for (int k : SystemDisplayOrder) {
            if (k >= 1 && k <= count && !listed[k]) {
                listed[k] = true;
                order.push_back(k);
            }
        }
        for (int k = 1; k <= count; ++k)
            if (!listed[k]) order.push_back(k);
    }
    SystemDisplayOrder = std::move(order);
}
