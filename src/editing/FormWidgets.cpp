#include "editing/FormWidgets.h"

#include "report/ChartDraw.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLegend>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace FormUi {

namespace {
const QColor kInk(0x0b, 0x4f, 0x8a);

// The introduction screen, on the blue of the main window.
class GradientPanel : public QWidget {
public:
    explicit GradientPanel(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0.0, QColor(0x0c, 0x2f, 0x52));
        g.setColorAt(0.55, QColor(0x16, 0x50, 0x7f));
        g.setColorAt(1.0, QColor(0x1f, 0x6e, 0x8c));
        p.fillRect(rect(), g);
    }
};
// Keeps a control's accessible description equal to its hint when the hint changes later.
class HintFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange)
            if (auto* w = qobject_cast<QWidget*>(watched)) w->setAccessibleDescription(w->toolTip());
        return false;
    }
};

bool IsCaption(const QLabel* label) {
    if (label->buddy()) return false;
    // Punctuation between two fields names neither.
    const QString text = label->text();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); })) return false;
    return label->property("role").toString() == QLatin1String("caption") ||
           label->text().trimmed().endsWith(QLatin1Char(':'));
}

// The first control of a layout item, looking into nested layouts past labels such as a currency
// symbol or a bracket; none when another caption comes first.
QWidget* FirstControl(QLayoutItem* item, bool* stop) {
    if (!item || *stop) return nullptr;
    if (QWidget* w = item->widget()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            *stop = IsCaption(label) || label->buddy();
            return nullptr;
        }
        return w;
    }
    if (QLayout* inner = item->layout())
        for (int i = 0; i < inner->count() && !*stop; ++i)
            if (QWidget* w = FirstControl(inner->itemAt(i), stop)) return w;
    return nullptr;
}

// A control that Qt would announce without a name: no accessible name and no caption of its own.
bool NeedsCaption(const QWidget* w) {
    if (!w || w->focusPolicy() == Qt::NoFocus || !w->accessibleName().isEmpty()) return false;
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return QString(button->text()).remove(QLatin1Char('&')).trimmed().isEmpty();
    return !qobject_cast<const QLabel*>(w);
}

void Pair(QLabel* caption, QWidget* control) {
    if (!NeedsCaption(control)) return;
    caption->setBuddy(control);
    // A screen reader finds a buddy among the control's siblings only.
    if (caption->parentWidget() != control->parentWidget())
        control->setAccessibleName(caption->text().remove(QLatin1Char('&')).trimmed());
}

void PairCaptions(QLayout* layout) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            auto* caption = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
            if (!caption || !IsCaption(caption)) continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            bool stop = false;
            for (int c = column + columnSpan; c < grid->columnCount() && !stop; ++c)
                if (QWidget* control = FirstControl(grid->itemAtPosition(row, c), &stop)) {
                    Pair(caption, control);
                    break;
                }
        }
    } else if (qobject_cast<QBoxLayout*>(layout)) {
        for (int i = 0; i + 1 < layout->count(); ++i) {
            auto* caption = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
            if (!caption || !IsCaption(caption)) continue;
            bool stop = false;
            for (int next = i + 1; next < layout->count() && !stop; ++next)
                if (QWidget* control = FirstControl(layout->itemAt(next), &stop)) {
                    Pair(caption, control);
                    break;
                }
        }
    }
}

} // namespace

void NameControls(QWidget* window) {
    for (QLayout* layout : window->findChildren<QLayout*>()) PairCaptions(layout);
    // One follower per window, found again by its name (it has no meta-object of its own).
    const QString followerName = QStringLiteral("HintFollower");
    QObject* follower = window->findChild<QObject*>(followerName, Qt::FindDirectChildrenOnly);
    if (!follower) {
        follower = new HintFollower(window);
        follower->setObjectName(followerName);
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* bar = qobject_cast<QTabBar*>(w))
            if (auto* pages = qobject_cast<QTabWidget*>(bar->parentWidget()))
                if (bar->accessibleName().isEmpty()) bar->setAccessibleName(pages->accessibleName());
        if (w->focusPolicy() == Qt::NoFocus || !w->accessibleDescription().isEmpty()) continue;
        if (!w->toolTip().isEmpty()) w->setAccessibleDescription(w->toolTip());
        w->installEventFilter(follower);
    }
}

QString StyleSheet() {
    return QStringLiteral(R"(
QLabel[role="heading"] { color: #0b4f8a; font-size: 15pt; font-weight: bold; }
QLabel[role="section"] { color: #0b4f8a; font-weight: bold; padding-bottom: 3px;
                         border-bottom: 1px solid #b9cfe4; }
QLabel[role="note"] { color: #555555; }
QLabel[role="unit"] { color: #444444; }
QLabel[role="value"] { color: #10273d; font-weight: bold; }
QLabel[role="payback"], QLabel[role="total"] { font-weight: bold; }
QLabel[role="wait"] { color: #b35c00; font-style: italic; }
QLabel[role="warning"] { color: #c00000; font-weight: bold; }
QFrame[role="card"] { background: #ffffff; border: 1px solid #d3dfeb; border-radius: 4px; }
QPushButton[role="link"] { border: none; background: transparent; color: #0b5cad; text-align: left;
                           text-decoration: underline; padding: 2px; }
QPushButton[role="link"]:hover { color: #d35400; }
QPushButton[role="link"]:disabled { color: #8a8a8a; }
QWidget#ButtonPanel { border-top: 1px solid #c9d6e3; }
QTabWidget#PageControl1 > QTabBar::tab { padding: 5px 6px; margin-right: 1px; color: #10273d;
                                         border: 1px solid #c4cfdb; border-bottom: none;
                                         border-top-left-radius: 3px; border-top-right-radius: 3px;
                                         background: #e6ecf2; }
QTabWidget#PageControl1 > QTabBar::tab:selected { background: #ffffff; }
QTabWidget#PageControl1 > QTabBar::tab:!selected { margin-top: 2px; }
)");
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent, const char* role) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

QLabel* Caption(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = Label(name, text, parent, "caption");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* Unit(const QString& name, const QString& text, QWidget* parent) {
    return Label(name, text, parent, "unit");
}

QLabel* Note(const QString& text, QWidget* parent) {
    QLabel* label = Label(QString(), text, parent, "note");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* Heading(const QString& name, const QString& text, QWidget* parent) {
    return Label(name, text, parent, "heading");
}

QLabel* ResultLabel(const QString& name, QWidget* parent) {
    QLabel* label = Label(name, QStringLiteral("N/A"), parent, "value");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* Button(const QString& name, const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!hint.isEmpty()) button->setToolTip(hint);
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')).trimmed());
    // Return in an edit must not press a button behind the person's back.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* Paragraph(const QString& text, QWidget* parent, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QPushButton* LinkButton(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* button = Button(name, caption, QString(), parent);
    button->setProperty("role", QStringLiteral("link"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}

QFrame* Section(const QString& name, const QString& title, QWidget* parent, QLabel** titleLabel) {
    auto* frame = new QFrame(parent);
    if (!name.isEmpty()) frame->setObjectName(name);
    frame->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(6);
    QLabel* heading = Label(QString(), title, frame, "section");
    layout->addWidget(heading);
    if (titleLabel) *titleLabel = heading;
    return frame;
}

QVBoxLayout* SectionBody(QFrame* section) {
    return static_cast<QVBoxLayout*>(section->layout());
}

QWidget* Panel(const QString& name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    if (!name.isEmpty()) panel->setObjectName(name);
    return panel;
}

QWidget* IntroPanel(const QString& name, QWidget* parent) {
    auto* panel = new GradientPanel(parent);
    panel->setObjectName(name);
    return panel;
}

QLabel* WhiteLabel(const QString& name, const QString& text, QWidget* parent, double scale, bool bold) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

void ShowChart(QChartView* view, const ChartData& data) {
    QChart* old = view->chart();
    if (data.Series.empty()) {
        auto* blank = new QChart;
        blank->setBackgroundRoundness(0);
        blank->legend()->hide();
        view->setChart(blank);
    } else {
        view->setChart(MakeChart(data).release());
    }
    delete old;
}

QIcon PictogramIcon(Pictogram kind, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.scale(s, s);
    const QColor paper(0xff, 0xff, 0xff);
    const QColor line(0x5a, 0x6f, 0x84);
    QPen pen(line, 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    auto sheet = [&](const QRectF& r) {
        p.setBrush(paper);
        p.drawRoundedRect(r, 1.5, 1.5);
        p.setPen(QPen(QColor(0x9d, 0xb2, 0xc6), 1.2));
        for (double y = r.top() + 5; y < r.bottom() - 3; y += 3.5)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
        p.setPen(pen);
    };
    switch (kind) {
    case Pictogram::Preview:
        sheet(QRectF(5, 3, 17, 23));
        p.setBrush(QColor(0xe8, 0xf3, 0xfd));
        p.setPen(QPen(kInk, 2.4));
        p.drawEllipse(QPointF(19, 18), 6, 6);
        p.drawLine(QPointF(23.5, 22.5), QPointF(29, 28));
        break;
    case Pictogram::Print:
        sheet(QRectF(9, 2, 14, 12));
        p.setBrush(QColor(0xd9, 0xe4, 0xef));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2.5, 2.5);
        p.setBrush(paper);
        p.drawRect(QRectF(9, 19, 14, 10));
        p.setBrush(QColor(0x2e, 0xa0, 0x4b));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24.5, 16), 1.5, 1.5);
        break;
    case Pictogram::Export: {
        sheet(QRectF(4, 3, 17, 24));
        QPainterPath arrow;
        arrow.moveTo(16, 13);
        arrow.lineTo(24, 13);
        arrow.lineTo(24, 8.5);
        arrow.lineTo(31, 16);
        arrow.lineTo(24, 23.5);
        arrow.lineTo(24, 19);
        arrow.lineTo(16, 19);
        arrow.closeSubpath();
        p.setPen(QPen(kInk.darker(120), 1.2));
        p.setBrush(QColor(0x1f, 0x8a, 0xd6));
        p.drawPath(arrow);
        break;
    }
    case Pictogram::Email:
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
        p.setPen(QPen(kInk, 1.8));
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(16, 18), QPointF(28, 8.5)}));
        break;
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace FormUi
