/*
 * Tests ControlArray, which keeps a hidden template element at index 0 on a form and creates
 * further elements with load and removes them with unload. Indices may be loaded in any order and
 * with gaps. Loading copies the template's properties into the new element, leaves it hidden,
 * raises no Change and stacks its widget just in front of the template's. Events of any element
 * reach the array's handlers with that element's index as the first argument. Loading an index
 * twice, indexing or unloading an absent one, or loading or unloading 0 throws ControlArrayError.
 */
#include "platform/control_array.h"
#include "platform/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ControlArray;
using platform::ControlArrayError;
using platform::Form;
using platform::Label;
using platform::TextBox;

// A 32x32 transparent image with a black diagonal, so a mouse icon copied to a loaded element can
// be compared pixel for pixel with a freshly built one.
platform::Picture pointerPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int i = 0; i < 32; ++i)
        image.setPixelColor(i, i, Qt::black);
    return platform::Picture(image);
}

// The widgets of a container from the back to the front.
QList<QWidget *> stacking(QWidget *parent)
{
    QList<QWidget *> widgets;
    // Non-widget children are dropped by the cast, so only widgets are counted in the order.
    for (QObject *child : parent->children())
        if (auto *w = qobject_cast<QWidget *>(child))
            widgets << w;
    return widgets;
}

TEST(ControlArray, ElementZeroIsAHiddenTemplateAndOtherElementsExistOnlyWhileLoaded)
{
    Form form;
    ControlArray<TextBox> boxes(form);

    EXPECT_TRUE(boxes.exists(0));
    EXPECT_FALSE(boxes[0].Visible());
    EXPECT_FALSE(boxes.exists(1));
    // Element 1 was never loaded, so indexing throws instead of creating it.
    EXPECT_THROW(boxes[1], ControlArrayError);
    EXPECT_THROW(boxes.unload(1), ControlArrayError);

    TextBox &first = boxes.load(1);
    EXPECT_TRUE(boxes.exists(1));
    EXPECT_EQ(&boxes[1], &first);
    EXPECT_THROW(boxes.load(1), ControlArrayError);
    EXPECT_THROW(boxes.load(0), ControlArrayError);

    // Indices need not be contiguous: 572 loads while 2 to 571 stay absent.
    boxes.load(572);
    EXPECT_TRUE(boxes.exists(572));
    EXPECT_FALSE(boxes.exists(571));

    boxes.unload(1);
    EXPECT_FALSE(boxes.exists(1));
    EXPECT_THROW(boxes[1], ControlArrayError);
    // The template can be neither loaded nor unloaded, so index 0 always exists.
    EXPECT_THROW(boxes.unload(0), ControlArrayError);
    EXPECT_TRUE(boxes.exists(0));

    // An unloaded element can be loaded again.
    boxes.load(1);
    EXPECT_TRUE(boxes.exists(1));
}

TEST(ControlArray, ALoadedTextBoxTakesEveryPropertyOfTheTemplateAndStartsHidden)
{
    Form form;
    ControlArray<TextBox> boxes(form);
    int changes = 0;
    boxes.Change = [&](int) { ++changes; };

    TextBox &model = boxes[0];
    // Positions are in twips; the expected rectangle implies 15 twips a pixel, so 390, 405, 375
    // and 330 become 26, 27, 25 and 22.
    model.move(390, 405, 375, 330);
    model.setBackColor(platform::rgb(255, 255, 177));
    model.setForeColor(platform::rgb(255, 0, 0));
    model.setFont({QStringLiteral("Arial"), 12, true});
    model.setAlignment(platform::Alignment::Center);
    model.setMaxLength(1);
    model.setMouseIcon(pointerPicture());
    model.setText(QStringLiteral("Ç"));
    // The template is made visible, so the hidden loaded box shows that loading does not copy
    // Visible.
    model.setVisible(true);
    // Setting the template's text raised Change for index 0, so the count is reset to measure only
    // what loading raises.
    changes = 0;

    TextBox &box = boxes.load(7);
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(changes, 0) << "loading raises no change";
    EXPECT_EQ(box.widget()->geometry(), QRect(26, 27, 25, 22));
    EXPECT_EQ(box.BackColor(), platform::rgb(255, 255, 177));
    EXPECT_EQ(box.ForeColor(), platform::rgb(255, 0, 0));
    EXPECT_EQ(box.widget()->palette().color(QPalette::Base), QColor(255, 255, 177));
    EXPECT_EQ(box.widget()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(box.Font().name, QStringLiteral("Arial"));
    EXPECT_EQ(box.Font().size, 12);
    EXPECT_TRUE(box.Font().bold);
    // Comparing with the template's QFont covers the whole font, not just name, size and bold.
    EXPECT_EQ(box.widget()->font(), model.widget()->font());
    auto *edit = static_cast<QLineEdit *>(box.widget());
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(edit->maxLength(), 1);
    EXPECT_EQ(box.Text(), QStringLiteral("Ç"));
    EXPECT_EQ(box.mouseIcon().image(), pointerPicture().image());
    // The icon must also be installed on the widget as a bitmap cursor, not merely stored.
    EXPECT_EQ(box.widget()->cursor().shape(), Qt::BitmapCursor);
}

TEST(ControlArray, ALoadedLabelTakesEveryPropertyOfTheTemplate)
{
    Form form;
    ControlArray<Label> labels(form);
    Label &model = labels[0];
    // 150, 300, 240 and 195 twips give the pixel rectangle 10, 20, 16, 13.
    model.move(150, 300, 240, 195);
    model.setForeColor(platform::rgb(0, 0, 128));
    model.setBackColor(platform::rgb(0, 130, 198));
    model.setFont({QStringLiteral("Small Fonts"), 6, false});
    model.setAlignment(platform::Alignment::Right);
    model.setBorderStyle(1);
    model.setCaption(QStringLiteral("26"));
    model.setMouseIcon(pointerPicture());

    Label &label = labels.load(26);
    EXPECT_FALSE(label.Visible());
    EXPECT_EQ(label.widget()->geometry(), QRect(10, 20, 16, 13));
    EXPECT_EQ(label.ForeColor(), platform::rgb(0, 0, 128));
    EXPECT_EQ(label.widget()->palette().color(QPalette::Window), QColor(0, 130, 198));
    EXPECT_EQ(label.Font().name, QStringLiteral("Small Fonts"));
    EXPECT_EQ(label.widget()->font(), model.widget()->font());
    EXPECT_EQ(label.BorderStyle(), 1);
    EXPECT_EQ(static_cast<QLabel *>(label.widget())->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(label.Caption(), QStringLiteral("26"));
    EXPECT_EQ(label.mouseIcon().image(), pointerPicture().image());
}

TEST(ControlArray, EventsOfAnElementReachTheArrayWithItsIndex)
{
    Form form;
    form.setClientSize(3000, 3000);
    ControlArray<TextBox> boxes(form);
    boxes[0].move(0, 0, 375, 375);
    std::vector<std::pair<QString, int>> log;
    boxes.Change = [&](int i) { log.emplace_back("Change", i); };
    boxes.Click = [&](int i) { log.emplace_back("Click", i); };
    // Folding index and button into one number logs both: box 3 with the left button (1) gives 31,
    // and box 1 with the right button (2) gives 12.
    boxes.MouseDown = [&](int i, int button, int, double, double) { log.emplace_back("Down", i * 10 + button); };
    for (int i : {1, 2, 3})
        boxes.load(i).setVisible(true);
    form.show();

    boxes[2].setText(QStringLiteral("A"));
    QTest::mouseClick(boxes[3].widget(), Qt::LeftButton);
    QTest::mousePress(boxes[1].widget(), Qt::RightButton);
    QTest::mouseRelease(boxes[1].widget(), Qt::RightButton);
    // The template still raises its own events, reported with index 0.
    boxes[0].setText(QStringLiteral("B"));

    const std::vector<std::pair<QString, int>> expected = {
        {"Change", 2}, {"Down", 31}, {"Click", 3}, {"Down", 12}, {"Change", 0}};
    EXPECT_EQ(log, expected);
}

TEST(ControlArray, ALoadedElementIsStackedJustInFrontOfItsTemplate)
{
    Form form;
    // Labels made before and after the array bracket it, so the check shows that a loaded element
    // goes next to its template and not to the top or bottom of the stack.
    Label behind(form);
    ControlArray<Label> labels(form);
    Label inFront(form);
    QWidget *model = labels[0].widget();

    for (int i : {1, 2, 3}) {
        QWidget *element = labels.load(i).widget();
        const QList<QWidget *> order = stacking(form.area());
        // Each new element lands right after the template and pushes earlier ones forward, so
        // after the loop the order is template, 3, 2, 1.
        EXPECT_EQ(order.indexOf(element), order.indexOf(model) + 1) << "element " << i;
        EXPECT_EQ(order.first(), behind.widget());
        EXPECT_EQ(order.last(), inFront.widget()) << "element " << i;
    }
}

} // namespace
