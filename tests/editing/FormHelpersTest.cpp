// The shared list, page and panel helpers.
#include "editing/FormHelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(ListHelpers, ItemDataWithItsFallbacks) {
    QComboBox list;
    AddListItem(&list, QStringLiteral("None"), 4);
    AddListItem(&list, QStringLiteral("Skipped"), -1);
    AddListItem(&list, QStringLiteral("Unset"), 0);
    list.addItem(QStringLiteral("Minus one"), -1);
    ASSERT_EQ(list.count(), 3);
    list.setCurrentIndex(-1);
    EXPECT_EQ(SelectedItemData(&list, -1), 0) << "no selection gives 0, not the fallback";
    EXPECT_EQ(ItemDataAtOr(&list, 2, 7), 7);
    EXPECT_EQ(ItemDataAt(&list, 9), 0);
    EXPECT_EQ(IndexOfItemData(&list, 0), 1);
    EXPECT_EQ(IndexOfItemData(&list, -1), -1);
    SelectItemData(&list, 4);
    EXPECT_EQ(list.currentIndex(), 0);
    SelectItemData(&list, 99);
    EXPECT_EQ(list.currentIndex(), 0);
    RenameItemOfData(&list, 0, QStringLiteral("Custom 1"));
    EXPECT_EQ(list.itemText(1).toStdString(), "Custom 1");
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(SelectedItemData(nullptr, 3), 0);
}

TEST(PageHelpers, StepOverHiddenTabs) {
    QTabWidget pages;
    for (int i = 0; i < 4; ++i) pages.addTab(new QWidget, QString::number(i));
    pages.setTabVisible(1, false);
    pages.setCurrentIndex(0);
    NextVisiblePage(&pages);
    EXPECT_EQ(pages.currentIndex(), 2);
    PreviousVisiblePage(&pages);
    EXPECT_EQ(pages.currentIndex(), 0);
    PreviousVisiblePage(&pages);
    EXPECT_EQ(pages.currentIndex(), 0);
}

TEST(PanelHelpers, ClearOnlyTheEditsPlacedDirectlyOnThePanel) {
    QWidget panel;
    auto* direct = new QLineEdit(QStringLiteral("a"), &panel);
    auto* nested = new QLineEdit(QStringLiteral("b"), new QWidget(&panel));
    ClearPanelEdits(&panel, QString());
    EXPECT_TRUE(direct->text().isEmpty());
    EXPECT_EQ(nested->text().toStdString(), "b");
}

} // namespace
