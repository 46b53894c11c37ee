#include "settings/Session.h"

#include <QLocale>

#include <algorithm>

SetupModel::SetupModel() {
    for (auto& row : EfficiencyEdits) row.fill(QStringLiteral("1"));
}

void SetupModel::CheckCurrency(int mode) {
    Cur001 = mode == 0;
    Cur002 = mode == 1;
    Cur003 = mode == 2;
    Cur004 = mode == 3;
}

int SetupModel::CheckedCurrency() const {
    if (Cur001) return 0;
    if (Cur002) return 1;
    if (Cur003) return 2;
    if (Cur004) return 3;
    return -1;
}

void SetupModel::CheckCo2Source(int source) {
    Cfp01 = source == 0;
    Cfp02 = source == 1;
    Cfp03 = source == 2;
    Cfp04 = source == 3;
}

int SetupModel::CheckedCo2Source() const {
    if (Cfp01) return 0;
    if (Cfp02) return 1;
    if (Cfp03) return 2;
    if (Cfp04) return 3;
    return -1;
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
