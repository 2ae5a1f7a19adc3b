#pragma once

// What keyboard and screen-reader users meet in a window: the controls a screen reader finds
// without a name, and the controls Tab reaches in turn. Shared by the window rooms' tests.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace WindowAccess {

// The roles of what a user acts on or reads item by item: each must be called something.
inline bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::Table:
    case QAccessible::Cell:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

inline QString describeNode(QAccessibleInterface *node)
{
    QString what = QString::number(int(node->role()), 16);
    if (QObject *object = node->object())
        what += u' ' + QString::fromLatin1(object->metaObject()->className()) + u" '" + object->objectName() + u"'";
    if (QAccessibleInterface *parent = node->parent(); parent && parent->object())
        what += u" in " + QString::fromLatin1(parent->object()->metaObject()->className());
    return what;
}

inline void collectUnnamed(QAccessibleInterface *node, QStringList &unnamed, int depth)
{
    if (!node || !node->isValid() || node->state().invisible || depth > 40)
        return;
    if (isControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(describeNode(node));
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed, depth + 1);
}

// Every shown control of the window that a screen reader would announce without a name.
inline QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed, 0);
    return unnamed;
}

// The names of the window's shown controls, in the accessible tree's order.
inline void collectNames(QAccessibleInterface *node, QStringList &names, int depth)
{
    if (!node || !node->isValid() || node->state().invisible || depth > 40)
        return;
    if (isControl(node->role()))
        names.append(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i)
        collectNames(node->child(i), names, depth + 1);
}

inline QStringList controlNames(QWidget *window)
{
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(window), names, 0);
    return names;
}

// The widgets a user acts on with the keyboard: buttons, toggles, fields, lists and tabs
// shown and enabled in the window (a list's scroll bars are not among them).
inline QList<QWidget *> actionableWidgets(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const bool actionable = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) ||
                                qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
                                qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QTabBar *>(widget);
        // A spin box's own line edit is the spin box's.
        const bool part = qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) ||
                          qobject_cast<QComboBox *>(widget->parentWidget());
        if (actionable && !part && widget->isVisibleTo(window) && widget->isEnabled())
            found.append(widget);
    }
    return found;
}

// The widgets Tab gives the keyboard to, from the one holding it, pressing Tab as a user
// does until the focus comes back round (or stops moving).
inline QList<QWidget *> tabChain(QWidget *window, int limit = 200)
{
    QList<QWidget *> chain;
    QWidget *first = QApplication::focusWidget();
    if (!first)
        return chain;
    chain.append(first);
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first || now == chain.last() || now->window() != window)
            break;
        if (chain.contains(now))
            break;
        chain.append(now);
    }
    return chain;
}

// The widget as a reader of a failure knows it: its class, its object or accessible name, its text.
inline QString nameOf(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->accessibleName().isEmpty())
        name += u" '" + widget->accessibleName() + u"'";
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += u" '" + button->text() + u"'";
    return name;
}

} // namespace WindowAccess

namespace WindowAccess {

// Pairs of widgets one after the other in the chain where the second stands before the
// first as a page is read: above it, or left of it on the same line. Going up to the top
// of a next column is reading on, when that column stands right of everything read before.
inline QStringList outOfReadingOrder(const QList<QWidget *> &chain)
{
    QStringList wrong;
    int rightmost = chain.isEmpty() ? 0 : chain.first()->mapToGlobal(QPoint(chain.first()->width(), 0)).x();
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QRect a(chain[i - 1]->mapToGlobal(QPoint(0, 0)), chain[i - 1]->size());
        const QRect b(chain[i]->mapToGlobal(QPoint(0, 0)), chain[i]->size());
        const bool below = b.top() >= a.bottom() - 2;
        const bool sameLineRightOf = b.top() < a.bottom() && a.top() < b.bottom() && b.left() >= a.right() - 2;
        const bool nextColumn = b.left() >= rightmost - 2;
        rightmost = std::max(rightmost, b.right());
        if (!below && !sameLineRightOf && !nextColumn)
            wrong.append(nameOf(chain[i - 1]) + u" then " + nameOf(chain[i]));
    }
    return wrong;
}

} // namespace WindowAccess

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QScrollBar>

namespace WindowAccess {

// The shown labels (and buttons, unless left out) of the window that get less room than
// their text needs (cut off or squeezed), each with the room it got and the room it needs.
inline QStringList clippedTexts(QWidget *window, bool buttons = true)
{
    QStringList clipped;
    const auto report = [&](const QWidget *widget, const QString &text, QSize got, QSize needs) {
        clipped.append(nameOf(widget) + u" \"" + text.left(40) + u"\" has " + QString::number(got.width()) + u'x' +
                       QString::number(got.height()) + u", needs " + QString::number(needs.width()) + u'x' +
                       QString::number(needs.height()));
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->width() == 0)
            continue;
        const QSize got = label->contentsRect().size();
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (label->height() < needs - 1)
                report(label, label->text(), label->size(), QSize(label->width(), needs));
        } else {
            const QSize needs = label->minimumSizeHint() - QSize(label->contentsMargins().left() + label->contentsMargins().right(),
                                                                 label->contentsMargins().top() + label->contentsMargins().bottom());
            if (got.width() < needs.width() - 1 || got.height() < needs.height() - 1)
                report(label, label->text(), got, needs);
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!buttons || !button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        QSize needs = button->sizeHint();
        // A push button's hint holds the style's minimum width of a button too; what its text
        // needs at most is the text with the style's margins and frame (and an icon or arrow).
        if (const auto *push = qobject_cast<const QPushButton *>(button)) {
            const int margins = 2 * (push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
                                     push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push));
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            const int arrow = push->menu() ? push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, push) : 0;
            needs.setWidth(std::min(needs.width(),
                                    push->fontMetrics().horizontalAdvance(push->text()) + margins + icon + arrow));
        }
        if (button->width() < needs.width() - 1 || button->height() < needs.height() - 1)
            report(button, button->text(), button->size(), needs);
    }
    return clipped;
}

// What a screen reader says labels the control: the label whose buddy it is. (On Linux a
// picker's name is its current value; the label reaches the reader as this relation.)
inline QString labelOf(QWidget *control)
{
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(control);
    if (!read)
        return {};
    for (const auto &[label, relation] : read->relations(QAccessible::Label))
        return label->text(QAccessible::Name);
    return {};
}

// Scroll areas of the window that scroll sideways or hide part of their content sideways.
inline QStringList sidewaysOverflow(QWidget *window)
{
    QStringList overflowing;
    for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
        if (!area->isVisibleTo(window) || !area->widget())
            continue;
        const int needs = area->widget()->minimumSizeHint().width();
        if (area->horizontalScrollBar()->maximum() > 0 || needs > area->viewport()->width())
            overflowing.append(nameOf(area->widget()) + u" needs " + QString::number(needs) + u", has " +
                               QString::number(area->viewport()->width()));
    }
    return overflowing;
}

// Sets the application's font to the scale of the desktop's for the guard's life.
class ScaledFont {
public:
    explicit ScaledFont(qreal scale) : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSizeF(m_saved.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~ScaledFont() { QApplication::setFont(m_saved); }
    ScaledFont(const ScaledFont &) = delete;
    ScaledFont &operator=(const ScaledFont &) = delete;

private:
    QFont m_saved;
};

} // namespace WindowAccess
