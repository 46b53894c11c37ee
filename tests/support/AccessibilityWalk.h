#pragma once

// What a screen reader meets in a shown window: the controls a person can reach (visible and taking
// focus, enabled or not) that have no accessible name or whose hint is not their description, and
// the order in which Tab visits them.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

#include <vector>

namespace AccessibilityWalk {

// "window/parent/control (Class)", by object names where a widget has one.
inline QString ControlPath(const QWidget* w) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
        if (p->isWindow()) break;
    }
    return parts.join(QLatin1Char('/')) + QStringLiteral(" (") +
           QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(')');
}

// A control of its own that takes focus, or a toolbar's button (reached through the toolbar); parts
// of a list box or spin box are announced as that control.
inline bool Reachable(const QWidget* w, const QWidget* window) {
    if (w->window() != window || !w->isVisible()) return false;
    if (w->focusPolicy() == Qt::NoFocus &&
        !(qobject_cast<const QAbstractButton*>(w) && qobject_cast<const QToolBar*>(w->parentWidget())))
        return false;
    if (w->focusProxy()) return false;
    const QWidget* parent = w->parentWidget();
    return !qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent);
}

// What a screen reader announces a control by. A list box's name on Linux is its current item; its
// caption comes from the label that names it (or its group), or from an accessible name of its own.
inline QString Name(const QWidget* w, QAccessibleInterface* a) {
    if (!qobject_cast<const QComboBox*>(w)) return a->text(QAccessible::Name);
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    for (const auto& [label, relation] : a->relations(QAccessible::Label))
        if (!label->text(QAccessible::Name).trimmed().isEmpty()) return label->text(QAccessible::Name);
    return QString();
}

// Every reachable control of the window (the window itself not counted) without a name, and every
// one whose hint does not reach the screen reader as its description.
inline QStringList NamingFaults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Reachable(w, window)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || Name(w, a).trimmed().isEmpty())
            faults << ControlPath(w) + QStringLiteral(": no name");
        else if (!w->toolTip().isEmpty() && a->text(QAccessible::Description) != w->toolTip())
            faults << ControlPath(w) + QStringLiteral(": hint is not its description");
    }
    return faults;
}

// The reachable, enabled controls under `area` in the order Tab visits them.
inline std::vector<QWidget*> TabChain(QWidget* area) {
    std::vector<QWidget*> chain;
    QWidget* window = area->window();
    QWidget* start = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (area->isAncestorOf(w) && Reachable(w, window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            start = w;
            break;
        }
    if (!start) return chain;
    QWidget* w = start;
    do {
        if (area->isAncestorOf(w) && Reachable(w, window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != start);
    return chain;
}

// Steps of the chain that go back against the reading order: up without moving into a column to the
// right, or left within the same line. `tolerance` absorbs the alignment of controls in one line.
inline QStringList TabOrderFaults(QWidget* area, int tolerance = 8) {
    QStringList faults;
    const std::vector<QWidget*> chain = TabChain(area);
    for (size_t i = 1; i < chain.size(); ++i) {
        const QRect a(chain[i - 1]->mapTo(area->window(), QPoint()), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(area->window(), QPoint()), chain[i]->size());
        const bool sameLine = qAbs(b.center().y() - a.center().y()) <= tolerance;
        const bool up = !sameLine && b.center().y() < a.center().y();
        const bool left = b.left() < a.left() - tolerance;
        const bool intoColumnRight = b.left() > a.right() - tolerance;
        if ((sameLine && left) || (up && !intoColumnRight))
            faults << ControlPath(chain[i - 1]) + QStringLiteral(" -> ") + ControlPath(chain[i]);
    }
    return faults;
}

} // namespace AccessibilityWalk
