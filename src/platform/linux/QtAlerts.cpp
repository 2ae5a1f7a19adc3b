/*
 * Turns a question into one modal message box and blocks until it closes, then reports the pressed
 * button by its position and the state of the optional check box.
 */
#include "QtAlerts.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

QtAlerts::Answer QtAlerts::ask(const Question &question)
{
    // Indexed by the numeric value of question.style, so the entries must keep that enum's order.
    static constexpr QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                  QMessageBox::Critical};
    QMessageBox box(icons[int(question.style)], u"Snipwell"_qs, question.message);
    box.setInformativeText(question.informative);
    const QStringList buttons = question.buttons.isEmpty() ? QStringList{u"OK"_qs} : question.buttons;
    QList<QAbstractButton *> made;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The first answers yes; the others leave things as they were.
        QPushButton *button = box.addButton(buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        made.append(button);
        if (i == question.defaultButton)
            box.setDefaultButton(button);
    }
    QCheckBox *check = nullptr;
    if (question.checkBox) {
        check = new QCheckBox(*question.checkBox, &box);
        check->setChecked(true);
        box.setCheckBox(check);
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // Positions follow question.buttons, so 0 is the accepting answer; a clicked button not in the
    // list gives -1. Without a check box the second value is false.
    return {int(made.indexOf(box.clickedButton())), check && check->isChecked()};
}
