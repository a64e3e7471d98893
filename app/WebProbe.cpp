// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's canvas shows, for the browser tests: a page's script calls tyvorel_probe()
// and reads a JSON description of the visible windows and their visible controls. It only
// reads widgets, so a page that never calls it behaves as if it were not there.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <emscripten.h>

namespace {

// Four numbers in the order x, y, width, height: a rectangle at (10, 20) of 300 by 40 becomes
// [10,20,300,40].
QJsonArray Rectangle(QRect rectangle)
{
    return {rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height()};
}

// A child's own geometry() counts from its parent. Mapping its corner to global coordinates puts
// windows, controls and list rows in one system, so a reader can compare them directly.
QRect GlobalGeometry(const QWidget &widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// The rows of a list that lie in its visible part, where a test clicks to pick one.
QJsonArray VisibleItems(const QAbstractItemView &view)
{
    QJsonArray items;
    const QAbstractItemModel *model = view.model();
    if (!model)
        return items;
    const QRect viewport = view.viewport()->rect();
    // Only the first column of the rows directly under the view's root. The row number is the
    // model's, so a list scrolled past its first five rows starts here with row 5.
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        const QRect place = view.visualRect(index);
        // Both rectangles are in the viewport's coordinates. A row cut by the edge still counts,
        // and its rectangle is reported whole, not clipped to the visible part.
        if (!place.isValid() || !viewport.intersects(place))
            continue;
        const QPoint topLeft = view.viewport()->mapToGlobal(place.topLeft());
        items.append(QJsonObject{{QStringLiteral("row"), row},
                                 {QStringLiteral("text"), index.data().toString()},
                                 {QStringLiteral("geometry"), Rectangle({topLeft, place.size()})}});
    }
    return items;
}

// Class, name and geometry are there for every widget; the first cast that succeeds adds the keys
// of its kind. A widget of no listed kind gets no "text" key, which differs from an empty text.
QJsonObject Describe(const QWidget &widget)
{
    QJsonObject description{{QStringLiteral("class"), QString::fromLatin1(widget.metaObject()->className())},
                            {QStringLiteral("name"), widget.objectName()},
                            {QStringLiteral("geometry"), Rectangle(GlobalGeometry(widget))}};
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        description[QStringLiteral("text")] = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        description[QStringLiteral("text")] = button->text();
    else if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
        description[QStringLiteral("text")] = edit->text();
    else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(&widget)) {
        description[QStringLiteral("text")] = memo->toPlainText();
        // A plain text edit scrolls by lines, so this counts lines, not pixels.
        description[QStringLiteral("scroll")] = memo->verticalScrollBar()->value();
    } else if (const auto *frame = qobject_cast<const QGroupBox *>(&widget))
        description[QStringLiteral("text")] = frame->title();
    else if (const auto *box = qobject_cast<const QComboBox *>(&widget)) {
        description[QStringLiteral("text")] = box->currentText();
        // -1 while no item is chosen. In an editable box the text may be typed, so it need not be
        // the text of this item.
        description[QStringLiteral("index")] = box->currentIndex();
        description[QStringLiteral("count")] = box->count();
        // The colour as #rrggbb, so white reads #ffffff.
        description[QStringLiteral("base")] = box->palette().color(QPalette::Base).name();
    } else if (const auto *message = qobject_cast<const QMessageBox *>(&widget)) {
        description[QStringLiteral("text")] = message->text();
        description[QStringLiteral("informativeText")] = message->informativeText();
    } else if (const auto *list = qobject_cast<const QAbstractItemView *>(&widget))
        description[QStringLiteral("items")] = VisibleItems(*list);
    return description;
}

// Fills one flat list, each widget followed by its own descendants before its next sibling. The
// search takes direct children only because the recursion goes deeper itself; a full search would
// list grandchildren again at each level.
void AddVisibleDescendants(const QWidget &parent, QJsonArray &children)
{
    for (const QWidget *child : parent.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A hidden child is left out with all below it. A child that is a window of its own is
        // reported by tyvorel_probe() among the top-level widgets, and would otherwise appear
        // twice.
        if (!child->isVisible() || child->isWindow())
            continue;
        children.append(Describe(*child));
        AddVisibleDescendants(*child, children);
    }
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char *tyvorel_probe()
{
    QJsonArray windows;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QJsonObject description = Describe(*window);
        description[QStringLiteral("title")] = window->windowTitle();
        // Includes the title bar and borders where the window has them; "geometry" covers only the
        // area inside.
        description[QStringLiteral("frame")] = Rectangle(window->frameGeometry());
        description[QStringLiteral("active")] = window->isActiveWindow();
        QJsonArray children;
        AddVisibleDescendants(*window, children);
        // Set before the append below, which stores the description as it is then.
        description[QStringLiteral("children")] = children;
        windows.append(description);
    }
    // Global coordinates are the screen's; the screen stands somewhere on the page.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QWidget *focus = QApplication::focusWidget();
    // Without a screen this is an empty array, and without a focus an empty name, so the keys are
    // present in either case.
    const QJsonObject shown{{QStringLiteral("screen"), screen ? Rectangle(screen->geometry()) : QJsonArray()},
                            {QStringLiteral("focus"), focus ? focus->objectName() : QString()},
                            {QStringLiteral("windows"), windows}};
    // Held until the next call, so the page can copy it out first.
    static QByteArray json;
    // The assignment replaces the previous text, so a pointer from an earlier call must no longer
    // be read. The caller never frees it.
    json = QJsonDocument(shown).toJson(QJsonDocument::Compact);
    return json.constData();
}
