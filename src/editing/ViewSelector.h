#pragma once

#include <QWidget>

#include <map>
#include <vector>

// A group of widgets of which one value's members are visible at a time. Values start at 0 (none);
// asking for 0 or for the current value does nothing.
class ViewSelector {
public:
    void Add(int value, QWidget* member) { members_[value].push_back(member); }
    void Show(int value) {
        if (value == 0 || value == value_) return;
        for (auto& [v, widgets] : members_)
            for (QWidget* w : widgets) w->setVisible(false);
        if (const auto it = members_.find(value); it != members_.end())
            for (QWidget* w : it->second) w->setVisible(true);
        value_ = value;
    }
    int Value() const { return value_; }

private:
    std::map<int, std::vector<QWidget*>> members_;
    int value_ = 0;
};
