#include "shell/Pictures.h"

#include "shell/ShellTexts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

const QColor kDeepBlue(0x0c, 0x2f, 0x52);
const QColor kMidBlue(0x16, 0x50, 0x7f);
const QColor kTeal(0x1f, 0x6e, 0x8c);
const QColor kPresentLine(0xf2, 0xa1, 0x3b);
const QColor kDriveLine(0x5f, 0xd3, 0x8d);

void FillGradient(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, kDeepBlue);
    g.setColorAt(0.55, kMidBlue);
    g.setColorAt(1.0, kTeal);
    p.fillRect(r, g);
}

// Shaft power in percent of rated power at a flow fraction q: an outlet damper barely lowers
// it, a drive follows the cube of the speed.
double PresentPower(double q) {
    return 55.0 + 45.0 * q;
}
double DrivePower(double q) {
    return 4.0 + 96.0 * q * q * q;
}

void PaintChart(QPainter& p, const QRectF& box, bool withLegend) {
    const double minFlow = 0.3;
    auto at = [&](double q, double power) {
        return QPointF(box.left() + (q - minFlow) / (1.0 - minFlow) * box.width(),
                       box.bottom() - power / 110.0 * box.height());
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen grid(QColor(255, 255, 255, 28), 1);
    p.setPen(grid);
    for (int i = 0; i <= 5; ++i) {
        const double y = box.top() + box.height() * i / 5.0;
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        const double x = box.left() + box.width() * i / 5.0;
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.4));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topLeft());

    QPainterPath present, drive, savings;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const double q = minFlow + (1.0 - minFlow) * i / steps;
        const QPointF a = at(q, PresentPower(q));
        const QPointF b = at(q, DrivePower(q));
        if (i == 0) {
            present.moveTo(a);
            drive.moveTo(b);
        } else {
            present.lineTo(a);
            drive.lineTo(b);
        }
    }
    savings = present;
    for (int i = steps; i >= 0; --i) {
        const double q = minFlow + (1.0 - minFlow) * i / steps;
        savings.lineTo(at(q, DrivePower(q)));
    }
    savings.closeSubpath();
    p.fillPath(savings, QColor(95, 211, 141, 60));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPresentLine, std::max(2.0, box.width() / 160.0), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(present);
    p.setPen(QPen(kDriveLine, std::max(2.0, box.width() / 160.0), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(drive);

    QFont small = p.font();
    small.setPixelSize(std::clamp(int(box.height() / 18), 9, 13));
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(QRectF(box.left(), box.bottom() + 4, box.width(), 20), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Flow \u2192"));
    p.drawText(QRectF(box.left() + 6, box.top() - 22, box.width(), 20), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Power"));
    if (withLegend) {
        // Bottom right, below the drive's curve.
        const double lineHeight = small.pixelSize() * 1.7;
        const double x = box.right() -
                         QFontMetricsF(small).horizontalAdvance(QStringLiteral("Adjustable-speed drive")) -
                         44;
        double y = box.bottom() - 3 * lineHeight - 8;
        const struct {
            QColor color;
            const char* text;
            bool area;
        } entries[] = {{kPresentLine, "Present flow control", false},
                       {kDriveLine, "Adjustable-speed drive", false},
                       {QColor(95, 211, 141, 120), "Energy saved", true}};
        for (const auto& e : entries) {
            if (e.area)
                p.fillRect(QRectF(x, y + lineHeight / 2 - 5, 22, 10), e.color);
            else
                p.fillRect(QRectF(x, y + lineHeight / 2 - 1.5, 22, 3), e.color);
            p.setPen(QColor(255, 255, 255, 200));
            p.drawText(QRectF(x + 30, y, box.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromUtf8(e.text));
            y += lineHeight;
        }
    }
    p.restore();
}

void PaintTitle(QPainter& p, const QRectF& area, int titlePixels, const QString& subtitle) {
    QFont title = p.font();
    title.setPixelSize(titlePixels);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QFontMetricsF fm(title);
    p.drawText(QPointF(area.left(), area.top() + fm.ascent()), QStringLiteral("Korvale Vantoro"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPixelSize(std::max(10, titlePixels * 2 / 5));
    p.setFont(sub);
    p.setPen(QColor(0xcf, 0xe3, 0xf5));
    p.drawText(QRectF(area.left(), area.top() + fm.height() + 4, area.width(), sub.pixelSize() * 3),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
}

} // namespace

void PaintBackdrop(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    FillGradient(p, r);

    const double margin = std::clamp(r.width() * 0.06, 24.0, 72.0);
    const int titlePixels = int(std::clamp(r.height() * 0.075, 24.0, 54.0));
    const QRectF left(r.left() + margin, r.top() + r.height() * 0.16, r.width() * 0.44 - margin,
                      r.height() * 0.7);
    PaintTitle(p, left, titlePixels,
               QStringLiteral("Energy savings of adjustable-speed drives on fans, pumps and cooling towers"));

    // What the toolbar commands are for.
    QFont body = p.font();
    body.setBold(false);
    body.setPixelSize(std::clamp(int(r.height() / 44), 11, 16));
    QFont bold = body;
    bold.setBold(true);
    const double lineHeight = body.pixelSize() * 1.45;
    double y = left.top() + titlePixels * 2.9;
    const struct {
        const char* command;
        const char* text;
    } steps[] = {{"New Project", "Estimate the savings of one system or of many."},
                 {"Open Project", "Continue with a project you saved before."},
                 {"Active Project", "Return to the project you are working on."}};
    for (const auto& s : steps) {
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QPointF(left.left(), y + lineHeight * 0.8), QString::fromUtf8(s.command));
        p.setFont(body);
        p.setPen(QColor(0xcf, 0xe3, 0xf5));
        p.drawText(QPointF(left.left(), y + lineHeight * 1.8), QString::fromUtf8(s.text));
        y += lineHeight * 2.7;
    }

    const QRectF chart(r.left() + r.width() * 0.54, r.top() + r.height() * 0.2, r.width() * 0.38,
                       r.height() * 0.52);
    PaintChart(p, chart, true);
    p.restore();
}

void PaintBrandBand(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    FillGradient(p, r);
    const double margin = r.width() * 0.06;
    const bool stacked = r.height() > r.width() * 0.5;
    const int titlePixels = int(std::clamp(std::min(r.height() * 0.16, r.width() * 0.058), 18.0, 40.0));
    if (stacked) {
        // Title above, chart below on the right.
        PaintTitle(
            p,
            QRectF(r.left() + margin, r.top() + r.height() * 0.1, r.width() - 2 * margin, r.height() * 0.3),
            titlePixels, QStringLiteral("Drive energy savings estimator"));
        PaintChart(p,
                   QRectF(r.left() + r.width() * 0.5, r.top() + r.height() * 0.42, r.width() * 0.42,
                          r.height() * 0.36),
                   false);
    } else {
        PaintTitle(p,
                   QRectF(r.left() + margin, r.top() + r.height() * 0.14, r.width() * 0.5, r.height() * 0.6),
                   titlePixels, QStringLiteral("Drive energy savings estimator"));
        PaintChart(p,
                   QRectF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.18, r.width() * 0.34,
                          r.height() * 0.62),
                   false);
    }
    p.restore();
}

QPixmap SplashPicture() {
    QPixmap pixmap(513, 340);
    QPainter p(&pixmap);
    PaintBrandBand(p, QRectF(0, 0, 513, 340));
    QFont small = p.font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xcf, 0xe3, 0xf5));
    p.drawText(QRectF(30, 300, 453, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version ") + Shell::ProgramVersion());
    p.drawText(QRectF(30, 300, 453, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Korvale"));
    return pixmap;
}

QPixmap ShellIcon(const QString& name, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/shell/images/%1.svg").arg(name));
    if (renderer.isValid()) {
        QPainter p(&pixmap);
        renderer.render(&p);
    }
    return pixmap;
}
