#include "drawing.h"
#include "artwork.h"

#include <QPainter>

#include <array>
#include <functional>

namespace {
// Every dialog is framed like the game window: the grey frame with its raised
// outline, the title band from the left edge to the end of the window's title
// strip, the close button on the frame to its right, and under them a panel
// edged in dark blue. The dialogs write their own titles over the band.
struct DialogFrame {
    QSize size;
    int bandEnd;  // first column right of the title band
    QPointF closeCentre;
    QColor panel;
};

constexpr int bandLeft = 4;
constexpr int bandTop = 2;
constexpr int bandHeight = 30;
constexpr int panelLeft = 5;
constexpr int panelTop = 32;

const QColor cream{255, 255, 223};
const QColor lightBlue{47, 182, 255};

QRect panelOf(QSize size)
{
    return QRect(panelLeft, panelTop, size.width() - 2 * panelLeft,
                 size.height() - panelTop - panelLeft);
}

QImage drawDialog(const DialogFrame& frame, const std::function<void(QPainter&)>& drawPanel)
{
    QImage image = solidPicture(frame.size.width(), frame.size.height(), palette::frameGrey);
    {
        QPainter painter(&image);
        const QRect panel = panelOf(frame.size);
        painter.fillRect(panel.adjusted(-1, -1, 1, 1), palette::panelEdge);
        painter.fillRect(panel, frame.panel);
        if (drawPanel)
            drawPanel(painter);
        drawTitleBand(painter, QRect(bandLeft, bandTop, frame.bandEnd - bandLeft, bandHeight));
        drawCloseButton(painter, frame.closeCentre);
    }
    drawOutline(image);
    return image;
}

// The ranking table: five rows of white text on black, the place right-aligned
// in its column, the time centred, the name from the left. The time and the
// name stand one pixel lower than the place.
constexpr std::array rankingRowTops{46, 73, 100, 128, 156};
constexpr int rankingTextHeight = 19;
constexpr int rankingLeft = 10;
constexpr int rankingRight = 375;
constexpr std::array rankingColumnGuides{70, 152};
const QColor rankingRule{58, 58, 58};
const QColor rankingStripe{20, 20, 24};

void drawRankingTable(QPainter& painter)
{
    // A rule above each row and one below the last, each about as far from
    // the text it borders.
    std::array<int, rankingRowTops.size() + 1> rules{};
    for (std::size_t i = 0; i < rankingRowTops.size(); ++i)
        rules[i] = rankingRowTops[i] - 5;
    rules.back() = rankingRowTops.back() + rankingTextHeight + 3;

    painter.save();
    for (std::size_t i = 1; i < rankingRowTops.size(); i += 2)
        painter.fillRect(QRect(QPoint(rankingLeft, rules[i] + 1),
                               QPoint(rankingRight - 1, rules[i + 1] - 1)),
                         rankingStripe);
    painter.setPen(rankingRule);
    for (const int y : rules)
        painter.drawLine(rankingLeft, y, rankingRight - 1, y);
    for (const int x : rankingColumnGuides)
        painter.drawLine(x, rules.front(), x, rules.back());
    painter.restore();
}

// The slot list: ten framed fields, each around the label that names its slot,
// and a rule between them and the label that cancels.
struct SlotList {
    int labelLeft;
    int firstTop;
    int cancelTop;
};
constexpr int slotCount = 10;
constexpr int slotStep = 27;
constexpr int labelWidth = 218;
constexpr int labelHeight = 19;
const QColor slotEdge{206, 196, 128};
const QColor slotFace{255, 255, 236};
const QColor slotRule{214, 204, 150};

void drawSlotList(QPainter& painter, const SlotList& list)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(slotEdge, 1));
    painter.setBrush(slotFace);
    for (int k = 0; k < slotCount; ++k) {
        const QRect label(list.labelLeft, list.firstTop + k * slotStep, labelWidth, labelHeight);
        painter.drawRoundedRect(QRectF(label.adjusted(-4, -3, 4, 3)).adjusted(0.5, 0.5, -0.5, -0.5),
                                3, 3);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int lastBottom = list.firstTop + (slotCount - 1) * slotStep + labelHeight;
    const int ruleY = (lastBottom + list.cancelTop) / 2;
    painter.setPen(slotRule);
    painter.drawLine(list.labelLeft + 20, ruleY, list.labelLeft + labelWidth - 21, ruleY);
    painter.restore();
}
}  // namespace

// In each dialog the title band ends where the window's title strip does, and
// the close button lies under the control that takes its clicks.
QImage drawRankingDialog()
{
    return drawDialog({QSize(385, 206), 351, QPointF(370.5, 10.5), Qt::black}, drawRankingTable);
}

// Shared by the player's name and the save's name, whose controls stand a
// pixel or two apart: the close button lies under the close controls of both.
QImage drawNameDialog()
{
    return drawDialog({QSize(283, 99), 249, QPointF(268.5, 12.5), lightBlue}, nullptr);
}

QImage drawSaveDialog()
{
    return drawDialog({QSize(251, 373), 221, QPointF(238.5, 12.5), cream},
                      [](QPainter& painter) { drawSlotList(painter, {16, 41, 326}); });
}

QImage drawLoadDialog()
{
    return drawDialog({QSize(251, 373), 216, QPointF(234.5, 10.5), cream},
                      [](QPainter& painter) { drawSlotList(painter, {14, 44, 329}); });
}
